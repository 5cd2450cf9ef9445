#include "ui/searchmessage.h"

#include "filtering/casesession.h"

#include <QPointer>
#include <QStatusBar>

#include <memory>

void showSearchMessage(QStatusBar &bar, const QString &message, const CaseSession &session)
{
    bar.showMessage(message);
    // Once: the next change of the search takes the message away, if it is still the one shown.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&session, &CaseSession::stateChanged, &bar,
        [bar = QPointer<QStatusBar>(&bar), message, connection] {
            QObject::disconnect(*connection);
            if (bar && bar->currentMessage() == message)
                bar->clearMessage();
        });
}
