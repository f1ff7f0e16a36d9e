// Painting the preview: the stretched copy of a bitmap (orientation, nearest
// neighbour, refused formats) and DrawPreview over the whole preview frame.
#include "WindowTest.h"
#include "app/PaletteSwatches.h"

using namespace wintest;

namespace {

// A device context on a frame control of this size, as GetDC gives it.
struct FrameSurface {
    FrameControl frame{nullptr};
    CWnd wnd;
    CDC* dc = nullptr;
    FrameSurface(int width, int height) {
        frame.resize(width, height);
        wnd.Attach(&frame);
        dc = wnd.GetDC();
    }
    ~FrameSurface() {
        if (dc) wnd.ReleaseDC(dc);
        wnd.Detach();
    }
    QImage Shown() {
        wnd.ReleaseDC(dc);
        dc = nullptr;
        return frame.Surface().convertToFormat(QImage::Format_RGB32);
    }
};

BITMAPINFO Info24(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

QRgb Colour(int x, int y) { return qRgb(40 * x + 10, 60 * y + 20, 7 * x + 5 * y); }

// w x h pixels of Colour(x, y), rows top first or bottom first, rows padded to 4 bytes.
std::vector<uint8_t> Pixels(int width, int height, bool topDown) {
    const int stride = (width * 3 + 3) / 4 * 4;
    std::vector<uint8_t> bits(static_cast<size_t>(stride * height), 0xEE);
    for (int y = 0; y < height; ++y) {
        const int row = topDown ? y : height - 1 - y;
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = &bits[static_cast<size_t>(row * stride + 3 * x)];
            pixel[0] = static_cast<uint8_t>(qBlue(Colour(x, y)));
            pixel[1] = static_cast<uint8_t>(qGreen(Colour(x, y)));
            pixel[2] = static_cast<uint8_t>(qRed(Colour(x, y)));
        }
    }
    return bits;
}

}  // namespace

class PreviewPaintingTest : public QObject {
    Q_OBJECT

   private slots:
    void init() { ResetProgram(); }

    // Either row order puts the picture's top row at the top; every target
    // pixel takes the source pixel its position scales to, rounded down.
    void stretchIsNearestNeighbourTopRowFirst_data() {
        QTest::addColumn<bool>("topDown");
        QTest::addColumn<int>("destWidth");
        QTest::addColumn<int>("destHeight");
        QTest::newRow("bottom-up, enlarged") << false << 13 << 7;
        QTest::newRow("top-down, enlarged") << true << 13 << 7;
        QTest::newRow("top-down, reduced") << true << 3 << 2;
        QTest::newRow("top-down, same size") << true << 5 << 3;
    }

    void stretchIsNearestNeighbourTopRowFirst() {
        QFETCH(bool, topDown);
        QFETCH(int, destWidth);
        QFETCH(int, destHeight);
        const std::vector<uint8_t> bits = Pixels(5, 3, topDown);
        const BITMAPINFO info = Info24(5, topDown ? -3 : 3);
        FrameSurface surface(destWidth, destHeight);
        QCOMPARE(StretchDIBits(surface.dc->GetSafeHdc(), 0, 0, destWidth, destHeight, 0, 0, 5, 3, bits.data(), &info,
                               DIB_RGB_COLORS, SRCCOPY),
                 3);
        const QImage shown = surface.Shown();
        for (int y = 0; y < destHeight; ++y) {
            for (int x = 0; x < destWidth; ++x) {
                QCOMPARE(shown.pixel(x, y), Colour(x * 5 / destWidth, y * 3 / destHeight));
            }
        }
    }

    // A source rectangle counts its rows from the first row in memory: the
    // bottom of a bottom-up bitmap.
    void sourceRectangleOfBottomUpBitmap() {
        const std::vector<uint8_t> bits = Pixels(5, 3, false);
        const BITMAPINFO info = Info24(5, 3);
        FrameSurface surface(2, 1);
        QCOMPARE(StretchDIBits(surface.dc->GetSafeHdc(), 0, 0, 2, 1, 1, 0, 2, 1, bits.data(), &info, DIB_RGB_COLORS,
                               SRCCOPY),
                 1);
        const QImage shown = surface.Shown();
        QCOMPARE(shown.pixel(0, 0), Colour(1, 2));
        QCOMPARE(shown.pixel(1, 0), Colour(2, 2));
    }

    void refusedCopies_data() {
        QTest::addColumn<int>("bitCount");
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("srcX");
        QTest::addColumn<int>("destWidth");
        QTest::addColumn<bool>("withBits");
        QTest::newRow("32 bits a pixel") << 32 << 0 << 0 << 4 << true;
        QTest::newRow("compressed") << 24 << 1 << 0 << 4 << true;
        QTest::newRow("source beyond the bitmap") << 24 << 0 << 1 << 4 << true;
        QTest::newRow("empty target") << 24 << 0 << 0 << 0 << true;
        QTest::newRow("no pixels") << 24 << 0 << 0 << 4 << false;
    }

    void refusedCopies() {
        QFETCH(int, bitCount);
        QFETCH(int, compression);
        QFETCH(int, srcX);
        QFETCH(int, destWidth);
        QFETCH(bool, withBits);
        const std::vector<uint8_t> bits = Pixels(5, 3, true);
        BITMAPINFO info = Info24(5, -3);
        info.bmiHeader.biBitCount = static_cast<WORD>(bitCount);
        info.bmiHeader.biCompression = static_cast<DWORD>(compression);
        FrameSurface surface(4, 4);
        QCOMPARE(StretchDIBits(surface.dc->GetSafeHdc(), 0, 0, destWidth, 4, srcX, 0, 5, 3,
                               withBits ? bits.data() : nullptr, &info, DIB_RGB_COLORS, SRCCOPY),
                 0);
    }

    // The whole 512 x 424 preview fills the whole frame, whatever its shape,
    // its first row at the top, the frame's border covered too.
    void drawPreviewFillsTheFrame() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        // Blue rises across, green marks the upper half, red the first row.
        for (int row = 0; row < kWorkRows; ++row) {
            for (int col = 0; col < kWorkCols; ++col) {
                uint8_t* pixel = dlg.PreviewImage().data() + row * kPreviewRowBytes + 3 * col;
                pixel[0] = static_cast<uint8_t>(col / 2);
                pixel[1] = static_cast<uint8_t>(row < 212 ? 200 : 0);
                pixel[2] = static_cast<uint8_t>(row == 0 ? 255 : 0);
            }
        }
        DrawPreview(dlg.GetDlgItem(IDC_PREVIEW), dlg.PreviewImage());
        const QImage shown = ShownPreview(dlg);
        const int width = shown.width();
        const int height = shown.height();
        QVERIFY(width > 300 && height > 300);
        for (int y = 0; y < height; ++y) {
            const int row = y * kWorkRows / height;
            for (int x = 0; x < width; ++x) {
                const int col = x * kWorkCols / width;
                const QRgb expected = qRgb(row == 0 ? 255 : 0, row < 212 ? 200 : 0, col / 2);
                QVERIFY2((shown.pixel(x, y) & 0xFFFFFF) == (expected & 0xFFFFFF),
                         QString("%1,%2").arg(x).arg(y).toUtf8().constData());
            }
        }
    }

    // Each slot's swatch in its 8-bit colour, left to right in equal widths;
    // slots past the count are not drawn.
    void paletteSwatches_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("SCREEN 5 and 7") << 16;
        QTest::newRow("SCREEN 6") << 4;
    }

    void paletteSwatches() {
        QFETCH(int, count);
        PaletteLevels levels{};
        for (int slot = 0; slot < 16; ++slot)
            levels[static_cast<size_t>(slot)] = {slot % 8, (slot * 3) % 8, 7 - slot % 8};
        FrameControl strip(nullptr);
        strip.resize(320, 20);
        CWnd wnd;
        wnd.Attach(&strip);
        DrawPaletteSwatches(&wnd, levels, count);
        const QImage shown = strip.Surface().convertToFormat(QImage::Format_RGB32);
        const int width = 320 / count;
        for (int slot = 0; slot < count; ++slot) {
            const auto& level = levels[static_cast<size_t>(slot)];
            const QRgb expected = qRgb(level[0] * 255 / 7, level[1] * 255 / 7, level[2] * 255 / 7);
            QCOMPARE(shown.pixel(slot * width + 1, 1) & 0xFFFFFF, expected & 0xFFFFFF);
            QCOMPARE(shown.pixel(slot * width + width - 3, 18) & 0xFFFFFF, expected & 0xFFFFFF);
        }
        wnd.Detach();
    }

    void dragIconIsTheApplicationIcon() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        const HICON icon = reinterpret_cast<HICON>(dlg.SendMessage(WM_QUERYDRAGICON));
        QVERIFY(icon != nullptr);
        QVERIFY(icon == LoadIconA(nullptr, MAKEINTRESOURCEA(IDR_MAINFRAME)));
        QCOMPARE(icon->image.size(), QSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
    }
};

PIXMILL_WINDOW_TEST_MAIN(PreviewPaintingTest)
#include "test_preview_painting.moc"
