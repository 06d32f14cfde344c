/*
 * Maps section and key pairs onto QSettings paths of the form "section/key". Values live in the
 * registry on Windows and in an INI file elsewhere. Every call builds a fresh QSettings from
 * location_ and native_. Reads go through textOf, which falls back to the default for any key it
 * cannot read. Writes sync at once and report failure through the store's status.
 */
#include "platform/QtSettingsStore.h"

#include "platform/Platform.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace drovan::ui {
namespace {

// Section "Window" and key "Width" give "Window/Width".
QString keyPath(std::string_view section, std::string_view key) {
    return toQString(section) + QLatin1Char('/') + toQString(key);
}

// What read() gives for a key of an opened store.
std::string textOf(const QSettings &settings, std::string_view section, std::string_view key,
                   std::string_view defaultValue) {
    // A store that could not be read gives the default for every key.
    if (settings.status() != QSettings::NoError)
        return std::string(defaultValue);
    const QVariant value = settings.value(keyPath(section, key));
    // An absent key gives the default.
    if (!value.isValid())
        return std::string(defaultValue);
    // A hand-edited value with an unquoted comma comes back as a list; keep it as the text it was.
    if (value.typeId() == QMetaType::QStringList)
        return fromQString(value.toStringList().join(QStringLiteral(", ")));
    // A value that cannot become a string gives the default.
    if (!value.canConvert<QString>())
        return std::string(defaultValue);
    return fromQString(value.toString());
}

} // namespace

QtSettingsStore::QtSettingsStore() {
#ifdef Q_OS_WIN
    // native_ is set only here, so every other store is an INI file.
    location_ = QStringLiteral("HKEY_CURRENT_USER\\Software\\") + kApplicationTitle;
    native_ = true;
#else
    location_ = defaultIniPath();
#endif
}

QtSettingsStore::QtSettingsStore(QString iniPath) : location_(std::move(iniPath)) {}

QString QtSettingsStore::defaultIniPath() {
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is ignored in favour of ~/.config.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        folder = QDir::homePath() + QStringLiteral("/.config");
    return folder + QLatin1Char('/') + kApplicationTitle + QStringLiteral(".ini");
}

std::string QtSettingsStore::read(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
    const QSettings settings(location_, native_ ? QSettings::NativeFormat : QSettings::IniFormat);
    return textOf(settings, section, key, defaultValue);
}

std::vector<std::string> QtSettingsStore::readAll(std::string_view section,
                                                  const std::vector<std::string> &keys,
                                                  std::string_view defaultValue) const {
    const QSettings settings(location_, native_ ? QSettings::NativeFormat : QSettings::IniFormat);
    std::vector<std::string> values;
    values.reserve(keys.size());
    for (const std::string &key : keys)
        values.push_back(textOf(settings, section, key, defaultValue));
    return values;
}

bool QtSettingsStore::write(std::string_view section, std::string_view key,
                            std::string_view value) {
    QSettings settings(location_, native_ ? QSettings::NativeFormat : QSettings::IniFormat);
    settings.setValue(keyPath(section, key), toQString(value));
    // Syncing now makes a failed write show in the status, so the call returns false.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool QtSettingsStore::writeAll(std::string_view section, const std::vector<KeyValue> &values) {
    QSettings settings(location_, native_ ? QSettings::NativeFormat : QSettings::IniFormat);
    for (const auto &[key, value] : values)
        settings.setValue(keyPath(section, key), toQString(value));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace drovan::ui
