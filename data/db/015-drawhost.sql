-- The built-in drawing host's window: its place and size, the recent files (one a line),
-- the document open when the program last ended, and whether the first start (which
-- opens the sample document) has been.
insert into Config (Description, ConfigValue) values ('DrawHostWindowGeometry', '');
insert into Config (Description, ConfigValue) values ('DrawHostRecentFiles', '');
insert into Config (Description, ConfigValue) values ('DrawHostLastDocument', '');
insert into Config (Description, ConfigValue) values ('DrawHostStarted', '0');
