#pragma once

#include <QPushButton>

#include "frontend/model/SetupSettings.h"

namespace quillon::ui {

// A button painted as a solid swatch of its colour.
class ColorButton : public QPushButton {
    Q_OBJECT
  public:
    explicit ColorButton(QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QColor color() const { return color_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor color_ = Qt::black;
};

// Colours as the settings keep them (red in the low byte) and as Qt does.
QColor toQColor(model::PlatformColor color);
model::PlatformColor toPlatformColor(const QColor& color);

}  // namespace quillon::ui
