-- Settings of the shell and of the tools: one row per key. The program reads and
-- updates these rows; it never adds one.
create table Config (
  ID integer primary key autoincrement,
  Description text collate nocase not null unique,
  ConfigValue text
);
insert into Config (Description, ConfigValue) values ('PresetVersion', 'CorelDRAW 2021');
insert into Config (Description, ConfigValue) values ('MainFormSizePosition', '');
insert into Config (Description, ConfigValue) values ('EasycopyModlFolder', 'Easycopy');
insert into Config (Description, ConfigValue) values ('OutputFilePath', '');
insert into Config (Description, ConfigValue) values ('OutputMaterials', '');
-- Where the maker's pages live; the tutorial icon and the tray balloon use them.
insert into Config (Description, ConfigValue) values ('MakerWebAddress', 'https://example.org/quorvilla');
insert into Config (Description, ConfigValue) values ('MakerTagline', 'Quorvilla print layout toolbox');
