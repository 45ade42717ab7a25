#pragma once
// The client of the Baidu OCR web service: general text recognition, text with
// positions, and asynchronous table recognition with its polling. Every call fetches a
// fresh access token first; nothing is kept between calls. Calls are synchronous for
// the caller (platform/Http.h): the user-interface thread waits, taking no input.
//
// Settings: the user's account is table OCR of the settings database (the OCR window
// writes it); the built-in account and the service's address are the Config rows
// BaiduOcrApiKey, BaiduOcrSecretKey and BaiduOcrHost. docs/ocr-account.md tells where
// the secret key is kept and why.
//
// REQUIRES: a QCoreApplication.
#include "platform/Http.h"

#include <QByteArray>
#include <QString>

namespace qv {

// A request to the web service whose host is the Config row `hostRow` (trailing "/"
// removed) at `pathAndQuery`, with the waiting limits given; a POST carries the form
// content type. The OCR client and the OCR window's other web clients build theirs here.
platform::HttpRequest ConfigServiceRequest(const QString& hostRow, const QByteArray& method,
                                           const QString& pathAndQuery, const QByteArray& body,
                                           int connectTimeoutMs, int totalTimeoutMs);

// Waiting limits of the OCR requests (tests shorten them).
inline int OcrConnectTimeoutMs = 15000;
inline int OcrTotalTimeoutMs = 60000;

// Keeps the settings database, which holds the OCR secret key, readable and writable by
// its owner only (mode 0600, its journal files too). False when the mode cannot be set.
// The OCR window calls it after it saves an account; GetBaiduOCRAccount before it reads.
bool ProtectOcrAccountStore();

// The secret store's service name of the OCR account's secret key (the account is the
// API key).
inline const QString OcrSecretService = QStringLiteral("baidu-ocr");

// The first row of table OCR whose BaiduApiKey is not "0". True when a row was read;
// only then are ApiKey and SecretKey set, the secret key taken from the secret store
// (platform/SecretStore.h). A secret key still in the row in clear text moves into the
// store, and the row's copy is emptied once the store holds it.
bool GetBaiduOCRAccount(QString& ApiKey, QString& SecretKey);

// Saves an account: the key in table OCR (one row per key), the secret key in the
// secret store. False when either could not be kept.
bool SaveBaiduOCRAccount(const QString& ApiKey, const QString& SecretKey);

// Asks the service for an access token. False (AccessToken "") when the answer holds
// "error_code", or when no answer with a success status came. Otherwise true, with
// AccessToken and ExpiresIn taken from the answer's words; a word not found leaves its
// variable as it was.
bool GetBaiduAccessToken(const QString& ClientId, const QString& ClientSecret, QString& AccessToken,
                         QString& ExpiresIn);

// Recognises the picture file. Kind "StandardTextOCR": the recognised lines joined by
// CR LF; "StandardTextPositionOCR": the service's answer text; "Table": the job id.
// LanguageType goes to the service as it is; ExcelResult asks a table job for "excel"
// instead of "json". "" on any failure (an unknown Kind included). Tells the user when
// the built-in account is used, when no token came and when the daily limit is reached.
QString BaiduOCR(const QString& FileName, const QString& Kind, bool ExcelResult, const QString& LanguageType);

// Polls a table job. True when its result data arrived: it is appended to Text (after
// CR LF when Text is not empty). False while the job runs, on a service error (whose
// answer is shown) and on every failure.
bool GetTableOCRResult(const QString& RequestID, QString& Text, bool ExcelResult);

} // namespace qv
