#pragma once

#include <QWidget>

namespace mvaddr {

// A panel that groups controls: a rounded frame with a faint tint, drawn in
// its line colour.
class GroupBox : public QWidget {
  public:
    explicit GroupBox(QWidget* parent = nullptr);
    void setLineColour(QRgb argb);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor line_;
};

}  // namespace mvaddr
