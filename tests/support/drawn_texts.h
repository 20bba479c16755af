#pragma once

// The texts a widget draws, as its painter hands them on (header-only: only widget tests include it).
// A paint device whose engine draws nothing and writes down each run of text: its characters, as
// drawn (an elided text shows its "…"), and its box on the device (left to right from where the run
// starts, from the ascent above its base line to the descent below).
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QScreen>
#include <QTextItem>
#include <QTransform>
#include <QWidget>

#include <memory>
#include <vector>

namespace kv::test {

struct DrawnText {
    QString text;
    QRectF box;
};

class DrawnTexts : public QPaintDevice {
public:
    explicit DrawnTexts(QSize size) : engine_(std::make_unique<Engine>(texts_)), size_(size) {}
    ~DrawnTexts() override = default;

    // What `widget` draws, its children included.
    static std::vector<DrawnText> of(QWidget& widget) {
        DrawnTexts device(widget.size());
        widget.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
        return device.texts_;
    }

    const std::vector<DrawnText>& texts() const { return texts_; }
    QPaintEngine* paintEngine() const override { return engine_.get(); }

protected:
    int metric(PaintDeviceMetric metric) const override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int dpiX = screen ? qRound(screen->logicalDotsPerInchX()) : 96;
        const int dpiY = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
        switch (metric) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmWidthMM:
                return qRound(size_.width() * 25.4 / dpiX);
            case PdmHeightMM:
                return qRound(size_.height() * 25.4 / dpiY);
            case PdmNumColors:
                return 0;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmPhysicalDpiX:
                return dpiX;
            case PdmDpiY:
            case PdmPhysicalDpiY:
                return dpiY;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(std::vector<DrawnText>& texts) : QPaintEngine(AllFeatures), texts_(texts) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyTransform) transform_ = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            texts_.push_back({item.text(), transform_.mapRect(box)});
        }

    private:
        std::vector<DrawnText>& texts_;
        QTransform transform_;
    };

    std::vector<DrawnText> texts_;
    std::unique_ptr<Engine> engine_;
    QSize size_;
};

}  // namespace kv::test
