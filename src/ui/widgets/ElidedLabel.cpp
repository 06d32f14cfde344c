#include "widgets/ElidedLabel.h"

#include "platform/TextCodec.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace drovan::ui {
namespace {

constexpr char kFilterName[] = "ElidedValuePainter";
const QChar kEllipsis(0x2026);

// Paints the label's text elided to its width in place of the label's own painting, so that a
// value wider than the window shows its start and an ellipsis instead of being clipped.
class ElidedPainter final : public QObject {
public:
    explicit ElidedPainter(QLabel *label) : QObject(label) {
        setObjectName(QString::fromLatin1(kFilterName));
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *label = qobject_cast<QLabel *>(watched);
        if (label == nullptr || event->type() != QEvent::Paint)
            return false;
        const QRect area = label->contentsRect();
        const QString shown =
            label->fontMetrics().elidedText(label->text(), Qt::ElideRight, area.width());
        QPainter painter(label);
        painter.setFont(label->font());
        painter.setPen(label->palette().color(label->foregroundRole()));
        painter.drawText(area, static_cast<int>(label->alignment()), shown);
        return true;
    }
};

} // namespace

void setElidedValue(QLabel *label, std::string_view windows1252) {
    if (label->findChild<ElidedPainter *>(QString::fromLatin1(kFilterName),
                                          Qt::FindDirectChildrenOnly) == nullptr) {
        label->installEventFilter(new ElidedPainter(label));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(false);
        // It still asks for the width of what it holds, but may be given less: it then elides.
        label->setMinimumWidth(1);
    }
    const auto limit = static_cast<std::size_t>(kMaxLabelValueChars);
    QString text = toQString(windows1252.substr(0, limit));
    if (windows1252.size() > limit)
        text.append(kEllipsis);
    label->setText(text);
}

} // namespace drovan::ui
