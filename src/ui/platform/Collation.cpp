/*
 * Turns a locale's collation rules into three per-byte weight tables by probing QCollator. A
 * case-sensitive and a case-insensitive collator are built. Bytes that the locale ignores are
 * dropped and keep weight 0. The remaining bytes are sorted by full comparison, then walked in
 * that order; each level's counter rises whenever neighbours differ at that level.
 */
#include "platform/Collation.h"

#include "platform/TextCodec.h"

#include <QCollator>

#include <algorithm>
#include <string>
#include <vector>

namespace drovan::ui {

TextCollation collationOf(const QLocale &locale) {
    QCollator full(locale);
    full.setCaseSensitivity(Qt::CaseSensitive);
    QCollator withoutCase(locale);
    withoutCase.setCaseSensitivity(Qt::CaseInsensitive);

    struct Character {
        std::size_t byte;
        QString text;
    };
    std::vector<Character> characters;
    // Byte 0 is never probed; the loop starts at 1.
    for (std::size_t byte = 1; byte < 256; ++byte) {
        QString text = toQString(std::string(1, static_cast<char>(byte)));
        // A character the locale ignores keeps the weight 0 on every level.
        if (full.compare(text, QString()) != 0)
            characters.push_back(Character{byte, std::move(text)});
    }
    // A stable sort keeps characters the collator finds equal in ascending byte order.
    std::stable_sort(
        characters.begin(), characters.end(),
        [&](const Character &a, const Character &b) { return full.compare(a.text, b.text) < 0; });

    TextCollation collation;
    // Counters start at 2 and only ever rise, so no kept character gets weight 0 or 1.
    int primary = 2;
    int secondary = 2;
    int tertiary = 2;
    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (i > 0) {
            const QString &previous = characters[i - 1].text;
            const QString &current = characters[i].text;
            // Two characters are the same letter when the letter after them decides.
            if (full.compare(previous + b, current + a) < 0)
                ++primary;
            if (withoutCase.compare(previous, current) != 0)
                ++secondary;
            if (full.compare(previous, current) != 0)
                ++tertiary;
        }
        const std::size_t at = characters[i].byte;
        // Weights past 255 are clamped, so later characters can share 255.
        collation.primary[at] = static_cast<std::uint8_t>(std::min(primary, 255));
        collation.secondary[at] = static_cast<std::uint8_t>(std::min(secondary, 255));
        collation.tertiary[at] = static_cast<std::uint8_t>(std::min(tertiary, 255));
    }
    return collation;
}

} // namespace drovan::ui
