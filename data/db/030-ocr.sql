-- The user's OCR account, written by the OCR window; the OCR client reads the first row
-- whose BaiduApiKey is not '0'. The secret key is kept here: the client keeps the
-- database file readable by its owner only (docs/ocr-account.md).
create table OCR (
  BaiduApiKey text,
  SecretKey text
);
-- The OCR service's address (tests point it at a loopback server) and the built-in
-- account used when table OCR has none. The built-in values are not shipped: without
-- a saved account the token request fails and the user is told so.
insert into Config (Description, ConfigValue) values ('BaiduOcrHost', 'https://aip.baidubce.com');
insert into Config (Description, ConfigValue) values ('BaiduOcrApiKey', '');
insert into Config (Description, ConfigValue) values ('BaiduOcrSecretKey', '');
-- The OCR provider's account page, opened by the OCR window's account button.
insert into Config (Description, ConfigValue) values ('BaiduOcrAccountPage', 'https://ai.baidu.com/tech/ocr/general');
