// SPDX-License-Identifier: MIT
// The wait that keeps handling events, and the frame drawn around a window.
#include "clinic/util/delay_with_messages.h"
#include "clinic/util/flash_window_frame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace {

// Tests a delay that keeps the event loop running, and a coloured frame drawn around a window's
// outer edge by a separate top-level overlay. The overlay is found among top-level widgets by its
// object name, grabbed to an image and sampled at screen points. In the erased case the frame call
// only returns after its wait, and by then the overlay is gone. So that test samples it from a
// timer that fires while FlashWindowFrame is still waiting. Each test function builds and shows
// its own window.
QWidget *findOverlay() {
    // Only top-level widgets are searched, and the first one with the matching object name is
    // returned.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(FlashFrameObjectName))
            return w;
    }
    return nullptr;
}

// The colour of the screen point (x, y) as the overlay draws it; transparent outside.
QColor overlayColourAt(QWidget *overlay, int x, int y) {
    // grab() renders the overlay as it paints itself, so its unpainted parts come back with alpha
    // 0 rather than showing what lies beneath it on screen.
    const QImage image = overlay->grab().toImage();
    // Turns a screen point into an overlay-local one by subtracting the overlay's top-left corner;
    // e.g. an overlay at (197, 120) maps the point (200, 230) to (3, 110).
    const QPoint local = QPoint(x, y) - overlay->geometry().topLeft();
    // A point beyond the grabbed image counts as fully transparent instead of failing, so probes
    // just outside the overlay read alpha 0.
    if (!image.rect().contains(local))
        return QColor(0, 0, 0, 0);
    return image.pixelColor(local);
}

} // namespace

class TestWindowTiming : public QObject {
    Q_OBJECT

private slots:
    void delayWaitsItsUnits_data() {
        QTest::addColumn<int>("amount");
        // The unit column selects how amount is scaled: 0 means milliseconds, 1 means seconds, and
        // any larger value is milliseconds per unit. So 2 units of 150 make 300 ms, as the last
        // row expects.
        QTest::addColumn<int>("unit"); // -1: not given
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("zero returns at once") << 0 << -1 << 0;
        QTest::newRow("negative returns at once") << -3 << 1 << 0;
        QTest::newRow("milliseconds, unit omitted") << 120 << -1 << 120;
        QTest::newRow("milliseconds, unit 0") << 80 << 0 << 80;
        QTest::newRow("one second") << 1 << 1 << 1000;
        QTest::newRow("other unit: ms per unit") << 2 << 150 << 300;
    }
    void delayWaitsItsUnits() {
        QFETCH(int, amount);
        QFETCH(int, unit);
        QFETCH(int, milliseconds);
        QElapsedTimer clock;
        clock.start();
        // The -1 rows take the one-argument call, so the default unit is tested itself and not
        // only as an explicit 0.
        const bool result = unit < 0 ? DelayWithMessages(amount) : DelayWithMessages(amount, unit);
        const qint64 elapsed = clock.elapsed();
        QVERIFY(result);
        QVERIFY2(elapsed >= milliseconds, qPrintable(QString::number(elapsed)));
        // Allows 400 ms above the requested wait for scheduling and event handling, while still
        // catching a wait made in the wrong unit (1 second read as 1 ms, or 120 ms read as
        // seconds).
        QVERIFY2(elapsed < milliseconds + 400, qPrintable(QString::number(elapsed)));
    }

    void delayHandlesEventsMeanwhile() {
        bool fired = false;
        // The 50 ms timer lies inside the 200 ms wait, so the flag is set only if the delay
        // dispatches events while it waits rather than sleeping.
        QTimer::singleShot(50, [&] { fired = true; });
        DelayWithMessages(200);
        QVERIFY(fired);
    }

    void erasedFrameShowsForItsWaitOnly() {
        QWidget window;
        window.setGeometry(200, 150, 300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect outer = window.frameGeometry();

        bool seen = false;
        QColor edge, inside;
        // At 40 ms the frame call is still inside its wait of at least 100 ms. This is the only
        // moment the erased overlay can be sampled.
        QTimer::singleShot(40, [&] {
            QWidget *overlay = findOverlay();
            if (!overlay || !overlay->isVisible())
                return;
            seen = true;
            edge = overlayColourAt(overlay, outer.left(), outer.center().y());
            // Six pixels in from the outer edge lies past a frame 5 pixels wide, so the overlay
            // must be transparent there.
            inside = overlayColourAt(overlay, outer.left() + 6, outer.center().y());
        });
        QElapsedTimer clock;
        clock.start();
        FlashWindowFrame(&window, 5, std::nullopt, true);
        QVERIFY(clock.elapsed() >= 100);
        QVERIFY(seen);
        QCOMPARE(edge, QColor(255, 0, 0));
        QCOMPARE(inside.alpha(), 0);
        // Erasing removes the overlay before the call returns, not merely hides it.
        QCOMPARE(findOverlay(), nullptr);
    }

    void frameEdgeOffTheScreenIsDrawnAtZero() {
        QWidget window;
        // Part of the window lies above and left of the screen; the frame's left and top edges are
        // expected at screen coordinate 0 instead.
        window.setGeometry(-80, -40, 300, 200);
        window.show();
        FlashWindowFrame(&window, 0, 0xFF0000u); // default width 3, blue, not erased
        QWidget *overlay = findOverlay();
        QVERIFY(overlay);
        QVERIFY(overlay->isVisible());
        const QRect outer = window.frameGeometry();
        QCOMPARE(overlayColourAt(overlay, 0, outer.center().y()), QColor(0, 0, 255));
        QCOMPARE(overlayColourAt(overlay, outer.center().x(), 0), QColor(0, 0, 255));
        QCOMPARE(overlayColourAt(overlay, outer.right(), outer.center().y()), QColor(0, 0, 255));
        // With the default width of 3 the clamped edge covers x 0 to 2, so x 4 is already inside
        // the frame and transparent.
        QCOMPARE(overlayColourAt(overlay, 4, outer.center().y()).alpha(), 0);
    }

    void unerasedFrameGoesWithItsWindow() {
        QPointer<QWidget> overlay;
        {
            QWidget window;
            window.setGeometry(100, 100, 200, 100);
            window.show();
            FlashWindowFrame(&window);
            overlay = findOverlay();
            QVERIFY(overlay);
            // Waiting 150 ms shows that an unerased frame is not removed by time alone.
            QTest::qWait(150);
            QVERIFY(overlay && overlay->isVisible());
        }
        // The overlay goes by deferred deletion when its window is destroyed, so posted
        // DeferredDelete events are run before the QPointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(overlay.isNull());
    }
};

QTEST_MAIN(TestWindowTiming)
#include "test_window_timing.moc"
