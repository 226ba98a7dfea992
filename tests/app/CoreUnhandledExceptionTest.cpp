// An exception nobody catches: "Error: 1999" with its text in capitals, and the program runs on.
#include "app/Vellumax.h"
#include "platform/threads/CooperativeThread.h"
#include "support/LambdaThread.h"
#include "support/Recorders.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// This heading goes before the exception's text, which is shown in capitals.
const QString kHeading = "Error: 1999\nAn Unhandled Exception Occurred ...\n";

// Runs its action when it receives an event.
class Receiver : public QObject {
public:
    std::function<void()> action;
    int handled = 0;

protected:
    bool event(QEvent* e) override {
        // Only User events run the action; every other event goes to QObject's own handling.
        if (e->type() != QEvent::User) return QObject::event(e);
        // Counted before the action, so an event whose action throws is still counted.
        ++handled;
        if (action) action();
        return true;
    }
};

} // namespace

TEST(CoreUnhandledException, HandlerShowsTheTextInCapitalsAndAnswersNotHandled) {
    RecordMessages messages;
    // Returns false, meaning the exception was not handled, after showing one warning.
    EXPECT_FALSE(App()->Event_UnhandledException("Index 7 out of bounds"));
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].kind, "warning");
    // "Index 7 out of bounds" is shown as "INDEX 7 OUT OF BOUNDS".
    EXPECT_EQ(messages.all()[0].text, kHeading + "INDEX 7 OUT OF BOUNDS");
}

TEST(CoreUnhandledException, ThrowInAnEventHandlerIsReportedAndEventsGoOn) {
    struct Case {
        const char* name;
        std::function<void()> thrower;
        QString shown;
    } cases[] = {
        {"standard exception", [] { throw std::runtime_error("Bad cell: row 3"); }, "BAD CELL: ROW 3"},
        {"anything else", [] { throw 42; }, "UNKNOWN EXCEPTION"},
    };
    for (const auto& c : cases) {
        RecordMessages messages;
        Receiver receiver;
        receiver.action = c.thrower;
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        // Delivers both posted events now, on this thread. The throw from the first must not
        // escape, or the second would never arrive.
        QCoreApplication::sendPostedEvents(&receiver);
        // Both events were delivered: the first exception did not stop the program.
        EXPECT_EQ(receiver.handled, 2) << c.name;
        // One warning for each of the two events.
        ASSERT_EQ(messages.all().size(), 2u) << c.name;
        EXPECT_EQ(messages.all()[0].text, kHeading + c.shown) << c.name;
    }
}

TEST(CoreUnhandledException, ThrowInACooperativeThreadIsReported) {
    RecordMessages messages;
    bool laterThreadRan = false;
    (new LambdaThread([] { throw std::runtime_error("lost column"); }))->Run();
    (new LambdaThread([&] { laterThreadRan = true; }))->Run();
    // Runs both threads. The second still runs after the first one threw.
    ASSERT_TRUE(platform::waitForThreads(10000));
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].text, kHeading + "LOST COLUMN");
    EXPECT_TRUE(laterThreadRan);
}
