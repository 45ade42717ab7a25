-- The variable-data template library: one row per template kept outside the documents
-- (its elements in a drawing file of the library folder, Url relative to that folder) and
-- the classes a template is filed under. ModlStr is the template string, NUL characters
-- included (bound as text with its length, read back whole).
create table Modles (
  ModlSN text collate nocase,
  Class text collate nocase,
  Url text,
  Icon text,
  Frequency integer default 0,
  DesCription text,
  ModlStr text
);
create index ModlesBySN on Modles (ModlSN);

-- The template classes; the program only reads them. A small neutral set is shipped.
create table ModlClass (
  Class text collate nocase,
  Description text
);
insert into ModlClass (Class, Description) values ('名片', '名片、会员卡、工作证');
insert into ModlClass (Class, Description) values ('证书', '证书、奖状、聘书');
insert into ModlClass (Class, Description) values ('标签', '标签、吊牌、价签');
insert into ModlClass (Class, Description) values ('其他', '其他模板');
