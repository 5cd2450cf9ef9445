#pragma once

#include <utility>
#include <vector>

class QCPAxis;

// A tick label under a horizontal axis: its tick's place as a fraction of the plot area's
// width, and how far the label reaches to the left and to the right of the tick, in pixels.
struct LabelSpan {
    double fraction;
    double left;
    double right;
};

// The left and right margins, no smaller than minLeft and minRight, at which every label
// stays at least pad pixels inside a canvas of the given width; the plot area keeps at
// least a third of the width.
std::pair<int, int> fitLabelMargins(
    const std::vector<LabelSpan> &labels, double width, int minLeft, int minRight, double pad);

// The spans of the labels of a bottom axis in view, for the current layout: its own labels,
// or the category labels that replace them.
std::vector<LabelSpan> bottomLabelSpans(const QCPAxis &axis);
