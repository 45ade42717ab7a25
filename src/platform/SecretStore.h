#pragma once
// Where the program keeps a secret (a web service's key, a database password): the
// desktop keyring through the Secret Service when one answers on the session bus, else
// table Secret of the settings database, whose file is readable by its owner only.
// A secret is named by its service ("百度OCR", "订单数据库") and its account (a key id,
// a login name). Nothing here logs or shows a secret. docs/secret-store.md tells why.
//
// Callers that held a secret in a table of their own hand it over with MoveIntoSecretStore
// on first read, so that the clear-text copy goes away once the store holds it.
#include <QString>
#include <optional>

namespace qv::platform {

// True when a Secret Service answers on the session bus. No bus is started for the
// question: without a session bus address (or $XDG_RUNTIME_DIR/bus) the answer is False.
bool SecretKeyringAvailable();

// Keeps the secret; true when it is kept (in the keyring, else in the settings file).
// A secret saved in the keyring leaves no copy in the settings file.
bool SaveSecret(const QString& service, const QString& account, const QString& secret);

// The kept secret, or nothing when none is kept under that name. A copy found in the
// settings file moves into the keyring when one answers.
std::optional<QString> LoadSecret(const QString& service, const QString& account);

// Forgets the secret in both places; true when none is left.
bool RemoveSecret(const QString& service, const QString& account);

// Sets the settings file (and its journal files) to mode 0600. False when it cannot.
bool ProtectSettingsFile();

} // namespace qv::platform
