#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

class QComboBox;
class QCPAxis;
class QCPGraph;
class QCustomPlot;
class QDoubleSpinBox;
class QFormLayout;
class QLineEdit;

namespace Ui {
class FigureEditDialog;
}

// Edits a canvas's title, its visible axes (limits, label, scale) and its line series (label,
// line style, width, colour, marker, marker size). Accepting applies what the user changed
// and replots; cancelling leaves the canvas as it was.
class FigureEditDialog : public QDialog {
    Q_OBJECT
public:
    FigureEditDialog(QCustomPlot *canvas, QWidget *parent);
    ~FigureEditDialog() override;

    void accept() override;

private:
    struct AxisFields {
        double minimum;
        double maximum;
        QString label;
        int scale;
    };
    struct AxisEditor {
        QPointer<QCPAxis> axis;
        QDoubleSpinBox *minimum;
        QDoubleSpinBox *maximum;
        QLineEdit *label;
        QComboBox *scale;
        AxisFields initial;
        AxisFields read() const;
    };
    struct GraphFields {
        QString name;
        int lineStyle;
        double width;
        QString colour;
        int marker;
        double markerSize;
    };
    struct GraphEditor {
        QPointer<QCPGraph> graph;
        QLineEdit *name;
        QComboBox *lineStyle;
        QDoubleSpinBox *width;
        QLineEdit *colour;
        QComboBox *marker;
        QDoubleSpinBox *markerSize;
        GraphFields initial;
        GraphFields read() const;
    };

    void addAxisEditor(QCPAxis *axis, const QString &title);
    void addGraphEditor(QCPGraph *graph, int number);
    QLineEdit *addColourField(QFormLayout *form, const QColor &colour);
    void updateOkButton();
    void applyTitle();
    static void applyAxis(const AxisEditor &editor);
    static void applyGraph(const GraphEditor &editor);

    std::unique_ptr<Ui::FigureEditDialog> ui;
    QCustomPlot *canvas_;
    QString initialTitle_;
    std::vector<AxisEditor> axes_;
    std::vector<GraphEditor> graphs_;
};
