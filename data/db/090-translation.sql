-- The translation, dictionary and pinyin web services of the OCR window: their
-- addresses (tests point them at a loopback server) and the credentials each route
-- sends. The credentials' values are not shipped: a route whose rows are empty sends
-- nothing and answers "" (docs/ocr-translation-pinyin.md).
insert into Config (Description, ConfigValue) values ('BaiduTransHost', 'https://fanyi-api.baidu.com');
insert into Config (Description, ConfigValue) values ('BaiduTransAppId', '');
insert into Config (Description, ConfigValue) values ('BaiduTransSecretKey', '');
insert into Config (Description, ConfigValue) values ('BaiduTransSalt', '');
insert into Config (Description, ConfigValue) values ('AicibaHost', 'https://dict-co.iciba.com');
insert into Config (Description, ConfigValue) values ('AicibaKey', '');
insert into Config (Description, ConfigValue) values ('YoudaoHost', 'https://openapi.youdao.com');
insert into Config (Description, ConfigValue) values ('YoudaoAppKey', '');
insert into Config (Description, ConfigValue) values ('YoudaoAppSecret', '');
insert into Config (Description, ConfigValue) values ('YoudaoSalt', '');
insert into Config (Description, ConfigValue) values ('PinyinApiHost', 'https://route.showapi.com');
insert into Config (Description, ConfigValue) values ('PinyinApiAppId', '');
insert into Config (Description, ConfigValue) values ('PinyinApiSign', '');
insert into Config (Description, ConfigValue) values ('PinyinPageHost', 'https://www.qqxiuzi.cn');
