#pragma once

// What the recovery tests and the program they kill both know: the saved collection they start
// from, the changes made to it, and a digest of a document to compare the two runs by.

#include "document/CollectionDocument.h"
#include "platform/ChargeFileIO.h"
#include "platform/TextCodec.h"
#include "undo/DocumentUndo.h"

#include <QString>
#include <QStringList>

namespace drovan::ui::test {

inline ChargeRecord recoveryCharge(const QString &folio, const char *amount, const char *name) {
    return ChargeRecord{"701", fromQString(folio), name, *Currency::parse(amount), "BIN GARBAGE",
                        "BIN", "Garbage"};
}

// A saved charge file of three charges.
inline bool writeRecoverySavedFile(const QString &path) {
    CollectionDocument source;
    source.setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
    source.setTaxYear("2011");
    for (const char *folio : {"1.000", "2.000", "3.000"})
        source.appendCharge(recoveryCharge(QString::fromLatin1(folio), "10", "SMITH"));
    return saveChargeFile(path, source.header(), source.charges());
}

// Charges added and changed as the user's dialogs do it: two added, then the first changed.
// `run` tells the runs of one test apart.
inline void makeRecoveryChanges(CollectionDocument &document, DocumentUndo &edits, int run) {
    const QString prefix = QString::number(run);
    edits.addCharge(recoveryCharge(prefix + QStringLiteral("1.500"), "12.34", "NGUYEN WEI"));
    edits.addCharge(recoveryCharge(prefix + QStringLiteral("2.500"), "0.05", "O'BRIEN ANNE"));
    document.setCurrentRow(0);
    edits.changeCurrentCharge(recoveryCharge(prefix + QStringLiteral("9.000"), "100.10", "CHEN"));
}

// Header, rows, total and file state, one line each.
inline QStringList recoveryDigest(const CollectionDocument &document) {
    const CollectionHeader &h = document.header();
    QStringList lines;
    lines << QStringLiteral("header ") + toQString(h.codeCaption) + QLatin1Char('|') +
                 toQString(h.code) + QLatin1Char('|') + toQString(h.name) + QLatin1Char('|') +
                 toQString(h.taxYear);
    const ChargeTable &rows = document.charges();
    for (std::size_t row = 0; row < rows.rowCount(); ++row) {
        const ChargeRecord r = rows.row(row);
        lines << QStringLiteral("row ") + QStringList{toQString(r.Jurisdiction),
                                                      toQString(r.Folio_Number),
                                                      toQString(r.Name),
                                                      toQString(r.Payment_Amount.toPlain()),
                                                      toQString(r.Explanation),
                                                      toQString(r.Explanation_Note),
                                                      toQString(r.Explanation_Button)}
                                              .join(QLatin1Char('|'));
    }
    lines << QStringLiteral("total ") + toQString(document.total().toPlain());
    lines << QStringLiteral("status ") + QString::fromStdString(document.statusText());
    lines << QStringLiteral("file ") + QString::fromStdString(document.workingFileText());
    return lines;
}

} // namespace drovan::ui::test
