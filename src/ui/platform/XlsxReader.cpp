/*
 * Reads an .xlsx workbook for import: readPart pulls one named part out of the zip, through QuaZip
 * or through Qt's own zip reader depending on the build, and each part's XML is walked with
 * QXmlStreamReader. XlsxWorkbook::open must run first. It maps relationship ids to part paths,
 * lists each sheet's name and part at the same index in two lists, and loads the shared strings
 * table. readSheet then opens the zip again for the chosen sheet's part. It turns each <c> element
 * into Windows-1252 text at its row and column, and fills skipped rows and columns with empty
 * cells.
 */
#include "platform/XlsxReader.h"

#include "platform/TextCodec.h"

#if DROVAN_HAVE_QUAZIP
#include <quazip.h>
#include <quazipfile.h>
#else
#include <QtGui/private/qzipreader_p.h>
#endif

#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

namespace drovan::ui {
namespace {

// A part whose uncompressed size is greater than 1 GiB (2^30 bytes) is refused before any of its
// bytes are read.
constexpr qint64 kMaxPartSize = qint64{1} << 30;

// One part of the zip, whole; nothing when it is missing or unreadable.
#if DROVAN_HAVE_QUAZIP
std::optional<QByteArray> readPart(const QString &zipPath, const QString &part) {
    // The zip is opened anew for every part read, so nothing stays open between calls. Part names
    // are matched without regard to case.
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip))
        return std::nullopt;
    if (!zip.setCurrentFile(part, QuaZip::csInsensitive))
        return std::nullopt;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // usize is the uncompressed size from the zip's directory, so the limit is checked before
    // anything is inflated.
    if (file.usize() > kMaxPartSize)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // An error is checked both after reading and after closing, as closing can report an error of
    // its own. Either way the part counts as unreadable.
    const bool ok = file.getZipError() == UNZ_OK;
    file.close();
    if (!ok || file.getZipError() != UNZ_OK)
        return std::nullopt;
    return bytes;
}
#else
// Where no QuaZip is built (the Windows program made here), Qt's own zip reader serves.
std::optional<QByteArray> readPart(const QString &zipPath, const QString &part) {
    // Entries are scanned in the zip's order and the first regular file whose path matches,
    // ignoring case, is taken. Directories never match.
    const QZipReader zip(zipPath);
    if (!zip.isReadable() || zip.status() != QZipReader::NoError)
        return std::nullopt;
    const QList<QZipReader::FileInfo> entries = zip.fileInfoList();
    for (const QZipReader::FileInfo &entry : entries) {
        if (!entry.isFile || entry.filePath.compare(part, Qt::CaseInsensitive) != 0)
            continue;
        if (entry.size > kMaxPartSize)
            return std::nullopt;
        QByteArray bytes = zip.fileData(entry.filePath);
        // The reader gives an empty array for a part it cannot inflate.
        if (bytes.size() != entry.size)
            return std::nullopt;
        return bytes;
    }
    // No entry of that name was found, so the part is missing.
    return std::nullopt;
}
#endif

// A relationship target is relative to the workbook's folder unless it starts with a slash.
QString partOfTarget(const QString &target) {
    // Example: "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", and
    // "/xl/worksheets/sheet2.xml" gives "xl/worksheets/sheet2.xml".
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    return QStringLiteral("xl/") + target;
}

// The text of an <si> or <is> element: its <t> texts and those of its runs, without the
// phonetic guides.
QString readRichText(QXmlStreamReader &xml) {
    // The reader must stand on the element's start. Its name is kept so that the loop ends at the
    // matching end element, which leaves the reader there for the caller's next
    // readNextStartElement. phonetic counts the open <rPh> elements, so a <t> inside one is left
    // out.
    const QString end = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

// "B12" gives column 1 (from 0); -1 for no letters.
int columnOfReference(QStringView reference) {
    // Letters are read in base 26 with A as 1: "AA7" gives 1, then 1*26+1 = 27, and returns 26.
    // Lower case counts the same as upper case. Reading stops at the first non-letter, and a
    // fourth letter gives -1.
    int column = 0;
    int letters = 0;
    for (const QChar c : reference) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            column = column * 26 + (u - u'A' + 1);
        else if (u >= u'a' && u <= u'z')
            column = column * 26 + (u - u'a' + 1);
        else
            break;
        if (++letters > 3)
            return -1;
    }
    return letters == 0 ? -1 : column - 1;
}

// Example: "0.1000000000000000055" becomes "0.1", and "1E-3" becomes "0.001". Text that is not a
// number comes back unchanged.
QString shortestNumber(const QString &stored) {
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok)
        return stored;
    // The shortest digits that read back to the same double, never in exponent form.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

// State from an earlier open is cleared first. The workbook part and its relationships are both
// required; the shared strings are not.
bool XlsxWorkbook::open(const QString &path) {
    path_ = path;
    sheetNames_.clear();
    sheetParts_.clear();
    sharedStrings_.clear();

    const std::optional<QByteArray> workbook = readPart(path, QStringLiteral("xl/workbook.xml"));
    const std::optional<QByteArray> relations =
        readPart(path, QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!workbook || !relations)
        return false;

    // Maps each relationship Id to its Target path; a repeated Id keeps the last Target.
    QHash<QString, QString> targets;
    QXmlStreamReader rels(*relations);
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == QLatin1String("Relationship")) {
            const auto attributes = rels.attributes();
            targets.insert(attributes.value(QLatin1String("Id")).toString(),
                           attributes.value(QLatin1String("Target")).toString());
        }
    }
    if (rels.hasError())
        return false;

    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
            const auto attributes = xml.attributes();
            QString id;
            // The attribute is matched by its local name, so a namespace prefix such as r: makes
            // no difference.
            for (const QXmlStreamAttribute &attribute : attributes) {
                if (attribute.name() == QLatin1String("id"))
                    id = attribute.value().toString();
            }
            const QString target = targets.value(id);
            // A sheet whose id has no relationship is skipped, so that names and parts stay at the
            // same index.
            if (target.isEmpty())
                continue;
            sheetNames_.append(attributes.value(QLatin1String("name")).toString());
            sheetParts_.append(partOfTarget(target));
        }
    }
    // A workbook that lists no sheet with a known part counts as unreadable.
    if (xml.hasError() || sheetNames_.isEmpty())
        return false;

    // A workbook without any text has no shared strings.
    if (const auto shared = readPart(path, QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader strings(*shared);
        while (!strings.atEnd()) {
            strings.readNext();
            // The order matters: a cell of type s holds the position of its <si> in this list.
            if (strings.isStartElement() && strings.name() == QLatin1String("si"))
                sharedStrings_.append(readRichText(strings));
        }
        if (strings.hasError())
            return false;
    }
    return true;
}

// The sheet's part is read from the file again on every call, so the file at path_ must still be
// there.
std::optional<ImportSheet> XlsxWorkbook::readSheet(int index) const {
    if (index < 0 || index >= sheetParts_.size())
        return std::nullopt;
    const std::optional<QByteArray> part = readPart(path_, sheetParts_[index]);
    if (!part)
        return std::nullopt;

    ImportSheet sheet;
    QXmlStreamReader xml(*part);
    int rowsDone = 0; // rows of the sheet closed so far
    std::vector<std::string> cells;
    // Hands the gathered cells to the sheet in column order, ends the row and starts an empty one.
    // With no cells gathered, it adds an empty row.
    const auto closeRow = [&] {
        for (const std::string &cell : cells)
            sheet.addCell(cell);
        sheet.endRow();
        cells.clear();
        ++rowsDone;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            // Rows left out of the file are empty rows.
            bool ok = false;
            // Example: with 3 rows done and r="10", closeRow runs six times, for rows 4 to 9,
            // before row 10 is read. A row with no r, or with an r not past the rows done, is read
            // as the next row.
            const int number = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            if (ok && number > rowsDone + 1) {
                // Bounded by the file's own size: a row number far beyond is a broken file.
                if (number - rowsDone > 1'048'576)
                    return std::nullopt;
                while (rowsDone + 1 < number)
                    closeRow();
            }
            // A cell without a usable reference takes the column after the last cell read in this
            // row.
            int nextColumn = 0;
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("c")) {
                    xml.skipCurrentElement();
                    continue;
                }
                const auto attributes = xml.attributes();
                const QString type = attributes.value(QLatin1String("t")).toString();
                int column = columnOfReference(attributes.value(QLatin1String("r")));
                if (column < 0)
                    column = nextColumn;
                // Column 16383 is the highest a three-letter reference gives: "XFD" is
                // 24*676+6*26+4 = 16384, minus one. A reference past it, such as "ZZZ", fails the
                // whole sheet.
                if (column > 16383)
                    return std::nullopt;
                QString value;
                QString inlineText;
                // Only <v> and <is> are kept. readRichText leaves the reader on </is>, so this
                // loop goes on to the cell's next child.
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("v"))
                        value = xml.readElementText();
                    else if (xml.name() == QLatin1String("is"))
                        inlineText = readRichText(xml);
                    else
                        xml.skipCurrentElement(); // a formula: its cached value is in <v>
                }
                QString text;
                // For type s, a value that is no index or is out of range leaves the cell empty.
                if (type == QLatin1String("s")) {
                    bool isIndex = false;
                    const int shared = value.toInt(&isIndex);
                    if (isIndex && shared >= 0 && shared < sharedStrings_.size())
                        text = sharedStrings_[shared];
                } else if (type == QLatin1String("inlineStr")) {
                    text = inlineText;
                } else if (type == QLatin1String("b")) {
                    // Any value other than "1" reads as FALSE.
                    text = value == QLatin1String("1") ? QStringLiteral("TRUE")
                                                       : QStringLiteral("FALSE");
                } else if (type.isEmpty() || type == QLatin1String("n")) {
                    text = value.isEmpty() ? QString() : shortestNumber(value);
                } else {
                    text = value; // a formula's text result, an error, a date as written
                }
                // Columns skipped in the row stay as empty strings, and a column given twice keeps
                // the later value.
                if (static_cast<std::size_t>(column) >= cells.size())
                    cells.resize(static_cast<std::size_t>(column) + 1);
                // fromQString turns the text into Windows-1252, with '?' for each character it
                // cannot hold.
                cells[static_cast<std::size_t>(column)] = fromQString(text);
                nextColumn = column + 1;
            }
            // Runs once for each <row>, even a row with no cells.
            closeRow();
        }
    }
    // A malformed part gives nothing, even though some rows were already gathered.
    if (xml.hasError())
        return std::nullopt;
    return sheet;
}

} // namespace drovan::ui
