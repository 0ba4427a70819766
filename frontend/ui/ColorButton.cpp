/*
 * Paints a push button as a colour swatch: the normal button is drawn first, then its colour fills
 * the rectangle inset 4 pixels on each side. Also converts colours between the settings' packed
 * integer and QColor.
 */
#include "frontend/ui/ColorButton.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace quillon::ui {

ColorButton::ColorButton(QWidget* parent) : QPushButton(parent) {
    setMinimumWidth(48);
}

void ColorButton::setColor(const QColor& color) {
    color_ = color;
    update();
}

void ColorButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect().adjusted(4, 4, -4, -4), color_);
}

// Byte 0 is red, byte 1 green, byte 2 blue, and byte 3 is ignored. For example, 0x00FF8000 gives
// red 0, green 128, blue 255.
QColor toQColor(model::PlatformColor color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

model::PlatformColor toPlatformColor(const QColor& color) {
    return static_cast<model::PlatformColor>(color.red()) |
           (static_cast<model::PlatformColor>(color.green()) << 8) |
           (static_cast<model::PlatformColor>(color.blue()) << 16);
}

}  // namespace quillon::ui
