#include "iconpicker/SquareCropView.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

using namespace brindle;

namespace {

// Halves of two colours: left `left`, right `right`.
QImage halves(int width, int height, QColor left, QColor right)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height, left);
    p.fillRect(width / 2, 0, width - width / 2, height, right);
    return image;
}

void send(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void drag(QWidget *widget, QPointF from, QPointF to)
{
    send(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(widget, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    send(widget, QEvent::MouseMove, to, Qt::LeftButton);
    send(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

QImage pngImage(const SquareCropView &view)
{
    const std::optional<QByteArray> png = view.png();
    if (!png)
        return {};
    return QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_RGBA8888);
}

bool allPixels(const QImage &image, QColor colour, int tolerance = 2)
{
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) > tolerance || qAbs(c.green() - colour.green()) > tolerance
                || qAbs(c.blue() - colour.blue()) > tolerance || qAbs(c.alpha() - colour.alpha()) > tolerance)
                return false;
        }
    return true;
}

} // namespace

class TestSquareCropView : public QObject {
    Q_OBJECT
private slots:
    // imageRect and constrain in a 300-point view: the rectangle for the
    // requested offset, and the offset that constrain leaves.
    void geometry_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("requested");
        QTest::addColumn<QPointF>("constrained");
        QTest::addColumn<QRectF>("rect");
        QTest::newRow("200x100 at zoom 1, centred")
            << QSize(200, 100) << 1.0 << QPointF(0, 0) << QPointF(0, 0) << QRectF(-150, 0, 600, 300);
        QTest::newRow("200x100 pushed right and up")
            << QSize(200, 100) << 1.0 << QPointF(500, 40) << QPointF(150, 0) << QRectF(0, 0, 600, 300);
        QTest::newRow("200x100 pushed left and down")
            << QSize(200, 100) << 1.0 << QPointF(-500, -40) << QPointF(-150, 0) << QRectF(-300, 0, 600, 300);
        QTest::newRow("200x100 within range")
            << QSize(200, 100) << 1.0 << QPointF(-70.5, 0) << QPointF(-70.5, 0) << QRectF(-220.5, 0, 600, 300);
        QTest::newRow("square at zoom 1 cannot move")
            << QSize(100, 100) << 1.0 << QPointF(30, -30) << QPointF(0, 0) << QRectF(0, 0, 300, 300);
        QTest::newRow("square at zoom 2 moves 150")
            << QSize(100, 100) << 2.0 << QPointF(400, -400) << QPointF(150, -150) << QRectF(0, -300, 600, 600);
        QTest::newRow("tall picture") << QSize(100, 400) << 1.0 << QPointF(5, 1000) << QPointF(0, 450)
                                      << QRectF(0, 0, 300, 1200);
        QTest::newRow("200x100 at zoom 4")
            << QSize(200, 100) << 4.0 << QPointF(-2000, 2000) << QPointF(-1050, 450) << QRectF(-2100, 0, 2400, 1200);
        QTest::newRow("large picture") << QSize(4096, 3072) << 1.0 << QPointF(60, 0) << QPointF(50, 0)
                                       << QRectF(0, 0, 400, 300);
    }
    void geometry()
    {
        QFETCH(QSize, picture);
        QFETCH(double, zoom);
        QFETCH(QPointF, requested);
        QFETCH(QPointF, constrained);
        QFETCH(QRectF, rect);
        SquareCropView view;
        view.resize(300, 300);
        view.image = QImage(picture, QImage::Format_ARGB32_Premultiplied);
        view.zoom = zoom;
        view.offset = requested;
        view.constrain();
        QCOMPARE(view.offset, constrained);
        QCOMPARE(view.imageRect(), rect);
        QVERIFY(!view.isFlipped());
    }

    void withoutAPictureNothingIsDrawnOrRendered()
    {
        SquareCropView view;
        view.resize(300, 300);
        QCOMPARE(view.imageRect(), QRectF(0, 0, 0, 0));
        view.image = QImage();
        QCOMPARE(view.imageRect(), QRectF(0, 0, 0, 0));
        view.image.reset();
        QVERIFY(!view.png());

        // Black, with the grey prompt text left of the middle.
        const QImage shown = view.grab().toImage();
        QCOMPARE(shown.pixelColor(5, 5), QColor(Qt::black));
        QCOMPARE(shown.pixelColor(295, 295), QColor(Qt::black));
        int grey = 0;
        for (int y = 130; y < 155; ++y)
            for (int x = 35; x < 260; ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (c != Qt::black && qAbs(c.red() - c.green()) < 8)
                    ++grey;
            }
        QVERIFY2(grey > 100, qPrintable(QString::number(grey)));
    }

    // The picture follows the pointer one to one (the view's y runs up, the
    // widget's down) and stops at the edges; zooming out pulls it back.
    void draggingMovesThePictureWithinItsLimits()
    {
        SquareCropView view;
        view.resize(300, 300);
        view.image = halves(200, 100, Qt::red, Qt::blue);
        view.zoom = 2; // 1200 x 600: 450 each way across, 150 up and down
        drag(&view, QPointF(100, 100), QPointF(160, 130));
        QCOMPARE(view.offset, QPointF(60, -30));
        drag(&view, QPointF(10, 10), QPointF(290, 290));
        QCOMPARE(view.offset, QPointF(340, -150));
        drag(&view, QPointF(290, 290), QPointF(-900, -900));
        QCOMPARE(view.offset, QPointF(-450, 150));
        view.zoom = 1;
        view.constrain();
        QCOMPARE(view.offset, QPointF(-150, 0));
        // Moving the pointer without a button pressed drags nothing.
        send(&view, QEvent::MouseMove, QPointF(200, 200), Qt::NoButton);
        QCOMPARE(view.offset, QPointF(-150, 0));
    }

    void theArrowKeysMoveThePictureWithinItsLimits_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QPointF>("offset");
        // As dragging: the picture follows the arrow, y counts upwards.
        QTest::newRow("right") << int(Qt::Key_Right) << false << 1 << QPointF(10, 0);
        QTest::newRow("left, finely") << int(Qt::Key_Left) << true << 3 << QPointF(-3, 0);
        QTest::newRow("up") << int(Qt::Key_Up) << false << 2 << QPointF(0, 20);
        QTest::newRow("down to the edge and beyond") << int(Qt::Key_Down) << false << 40 << QPointF(0, -150);
    }
    void theArrowKeysMoveThePictureWithinItsLimits()
    {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, presses);
        QFETCH(QPointF, offset);
        SquareCropView view;
        view.resize(300, 300);
        QVERIFY(view.focusPolicy() & Qt::TabFocus); // Tab reaches it
        QTest::keyClick(&view, Qt::Key(key));       // without a picture nothing moves
        QCOMPARE(view.offset, QPointF(0, 0));
        view.image = halves(200, 100, Qt::red, Qt::blue);
        view.zoom = 2; // 1200 x 600: 450 each way across, 150 up and down
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(&view, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(view.offset, offset);
    }

    // png() is what the view shows, at 1024 x 1024 pixels.
    void pngIsTheVisibleCrop_data()
    {
        QTest::addColumn<double>("offsetX");
        QTest::addColumn<QColor>("left");
        QTest::addColumn<QColor>("right");
        QTest::newRow("moved fully right shows the left half") << 150.0 << QColor(Qt::red) << QColor(Qt::red);
        QTest::newRow("moved fully left shows the right half") << -150.0 << QColor(Qt::blue) << QColor(Qt::blue);
        QTest::newRow("centred shows both") << 0.0 << QColor(Qt::red) << QColor(Qt::blue);
    }
    void pngIsTheVisibleCrop()
    {
        QFETCH(double, offsetX);
        QFETCH(QColor, left);
        QFETCH(QColor, right);
        SquareCropView view;
        view.resize(300, 300);
        view.image = halves(200, 100, Qt::red, Qt::blue);
        view.offset = QPointF(offsetX, 0);
        view.constrain();
        const QImage icon = pngImage(view);
        QCOMPARE(icon.size(), QSize(1024, 1024));
        QVERIFY(allPixels(icon.copy(0, 0, 500, 1024), left));
        QVERIFY(allPixels(icon.copy(524, 0, 500, 1024), right));
        // The view shows the same.
        const QImage shown = view.grab().toImage();
        QCOMPARE(shown.pixelColor(20, 150), left);
        QCOMPARE(shown.pixelColor(280, 150), right);
    }

    void pngFollowsZoomAndOffset()
    {
        // A 10-pixel green mark at (50, 50) of a 200 x 200 grey picture. At
        // zoom 2 the view shows the picture's middle 100 pixels, scaled 3x;
        // moved right and down by 150 points it shows the top-left quarter.
        QImage picture(200, 200, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::gray);
        QPainter(&picture).fillRect(50, 50, 10, 10, Qt::green);
        SquareCropView view;
        view.resize(300, 300);
        view.image = picture;
        view.zoom = 2;
        view.offset = QPointF(150, -150);
        view.constrain();
        const QImage icon = pngImage(view);
        // Picture pixels 50..60 land on view points 150..180, icon pixels 512..614.
        QCOMPARE(icon.pixelColor(560, 560), QColor(Qt::green));
        QCOMPARE(icon.pixelColor(505, 560), QColor(Qt::gray));
        QCOMPARE(icon.pixelColor(560, 622), QColor(Qt::gray));
        QCOMPARE(icon.pixelColor(10, 10), QColor(Qt::gray));
    }

    void squarePictureAtZoomOneIsItsResampling()
    {
        QImage picture(512, 512, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                picture.setPixelColor(x, y, QColor(x / 2, y / 2, (x * y) & 255, 255 - x / 3));
        SquareCropView view;
        view.resize(300, 300);
        view.image = picture;
        view.constrain();
        QCOMPARE(pngImage(view),
                 picture.scaled(1024, 1024, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGBA8888));
    }

    void transparentPicturesStayTransparent()
    {
        QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        SquareCropView view;
        view.resize(300, 300);
        view.image = picture;
        const QImage icon = pngImage(view);
        QCOMPARE(icon.pixelColor(500, 500).alpha(), 0); // the view's black is not part of it
        QCOMPARE(view.grab().toImage().pixelColor(150, 150), QColor(Qt::black));
    }
};

QTEST_MAIN(TestSquareCropView)
#include "TestSquareCropView.moc"
