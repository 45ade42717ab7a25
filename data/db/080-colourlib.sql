-- The colour-management window's libraries: fountain fills and colour schemes, each
-- entry its text, a description and its thumbnail picture (the file's bytes). ID is given
-- by the database and never given again after a delete, so a thumbnail file left on disk
-- under an old number never shows for a new entry. The texts compare and sort without
-- regard to case, as the old store did.
create table Fountain (
  FountainPara text collate nocase,
  DesCription text collate nocase,
  Icon blob,
  ID integer primary key autoincrement
);
create index FountainByPara on Fountain (FountainPara);

create table ColorGroup (
  ColorGroupPara text collate nocase,
  DesCription text collate nocase,
  Icon blob,
  ID integer primary key autoincrement
);
create index ColorGroupByPara on ColorGroup (ColorGroupPara);
