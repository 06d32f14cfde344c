/*
 * Maps label states to colours and sets widget backgrounds and text colours through the widget
 * palette.
 */
#include "widgets/Colours.h"

#include "reference/CodeNameCheck.h"

#include <QWidget>

namespace drovan::ui::colours {

// Normal, and any value not listed, gives sky blue.
QColor of(LabelState state) {
    switch (state) {
    case LabelState::Error:
        return red;
    case LabelState::Warning:
        return yellow;
    case LabelState::Normal:
        break;
    }
    return skyBlue;
}

void setBackground(QWidget *widget, const QColor &colour) {
    QPalette palette = widget->palette();
    // Window and Base are both set, so plain widgets and text fields alike show the colour.
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    // Without auto-fill the Window colour is not painted behind most widgets.
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget *widget, const QColor &colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QColor backgroundOf(const QWidget *widget) {
    return widget->palette().color(QPalette::Window);
}

} // namespace drovan::ui::colours
