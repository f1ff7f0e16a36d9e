// The message pump over Qt's events: a peek-and-pump loop dispatches what
// waits and stops, a posted quit is handed out once, and a modal loop ends on
// it and leaves it for the loop outside.
#include "WindowTest.h"

using namespace wintest;

class MessagePumpTest : public QObject {
    Q_OBJECT

   private slots:
    void init() { ResetProgram(); }

    void pumpDispatchesWhatWaitsThenStops() {
        QObject scope;
        std::vector<int> ran;
        Post(&scope, [&] { ran.push_back(1); });
        Post(&scope, [&] {
            ran.push_back(2);
            Post(&scope, [&] { ran.push_back(3); });
        });
        MSG msg;
        int rounds = 0;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && rounds < 1000) {
            QVERIFY(AfxGetApp()->PumpMessage());
            ++rounds;
        }
        QCOMPARE(ran, (std::vector<int>{1, 2, 3}));
        QVERIFY(rounds < 1000);
        // With nothing waiting the loop ends at its next look.
        rounds = 0;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && rounds < 1000) {
            AfxGetApp()->PumpMessage();
            ++rounds;
        }
        QVERIFY(rounds < 1000);
    }

    void quitIsHandedOutOnce() {
        PostQuitMessage(5);
        MSG msg;
        QVERIFY(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
        QCOMPARE(msg.message, WM_QUIT);
        QCOMPARE(msg.wParam, WPARAM(5));
        QVERIFY(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
        QCOMPARE(AfxGetApp()->PumpMessage(), FALSE);
        QVERIFY(!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    }

    void modalLoopEndsOnQuitAndLeavesIt() {
        CDialog dlg(IDD_PIXMILL_DIALOG);
        QObject scope;
        Post(&scope, [] { PostQuitMessage(0); });
        Deadline(&scope, dlg);
        QCOMPARE(static_cast<int>(dlg.DoModal()), -1);
        MSG msg;
        QVERIFY(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        QCOMPARE(msg.message, WM_QUIT);
    }

    // A modal loop waits for events rather than spinning, and wakes for them.
    void modalLoopWaitsForTimers() {
        CDialog dlg(IDD_PIXMILL_DIALOG);
        QObject scope;
        QTimer::singleShot(50, &scope, [&dlg] { dlg.EndDialog(7); });
        Deadline(&scope, dlg);
        QCOMPARE(static_cast<int>(dlg.DoModal()), 7);
    }

    void unknownDialogDoesNotRun() {
        CDialog dlg(4242);
        QCOMPARE(static_cast<int>(dlg.DoModal()), -1);
        QVERIFY(!dlg.Create(4242));
    }
};

PIXMILL_WINDOW_TEST_MAIN(MessagePumpTest)
#include "test_message_pump.moc"
