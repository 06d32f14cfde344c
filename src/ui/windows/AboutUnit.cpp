#include "windows/AboutUnit.h"

#include "ui_AboutUnit.h"

#include "drovan/BuildConfig.h"

#include <QApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

namespace drovan::ui {

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent), ui_(std::make_unique<Ui::TAboutBox>()) {
    ui_->setupUi(this);
    // A fixed dialog frame: no resizing, no minimise or maximise, no context help.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // The program's own icon when it has one, else a stock one, so there is something to click.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    ui_->ProgramIcon->setPixmap(icon.pixmap(32, 32));
    ui_->ProgramIcon->installEventFilter(this);

    connect(ui_->OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

TAboutBox::~TAboutBox() = default;

QString TAboutBox::creditText() {
    return QStringLiteral("Drovan was written for the Korvath by the Drovan developers.");
}

void TAboutBox::showEvent(QShowEvent *event) {
    if (!event->spontaneous()) {
        FormShow();
        // A fixed-size window sizes from hints, which know nothing of wrapping: give the
        // comments the height their lines take at their width, whatever the font and scale.
        ui_->Comments->setFixedHeight(ui_->Comments->heightForWidth(ui_->Comments->width()));
        // Centred on the screen at every showing, at the size the texts give it.
        adjustSize();
        if (QScreen *shown = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(shown->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}

void TAboutBox::FormShow() {
    iconClicks_ = 0;
    ui_->Version->setText(QStringLiteral("Version: ") + GetVersion());
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event) {
    // A click is a left-button release over the icon, as a picture's click is.
    if (watched == ui_->ProgramIcon && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            ui_->ProgramIcon->rect().contains(mouse->position().toPoint())) {
            ProgramIconClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::ProgramIconClick() {
    ++iconClicks_;
    if (iconClicks_ > 2)
        ui_->Label_Promotion->setText(creditText());
}

void TAboutBox::OKButtonClick() {
    accept();
}

QString TAboutBox::GetVersion() const {
    return QString::fromLatin1(drovan::build::kVersion);
}

} // namespace drovan::ui
