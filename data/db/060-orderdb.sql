-- The order database: the ODBC driver that stands for the provider "sqloledb" (FreeTDS for
-- SQL Server; "PostgreSQL Unicode" reaches a PostgreSQL copy), and where the search for
-- SQL Servers sends its request ("host" or "host:port"; the broadcast address by default).
insert into Config (Description, ConfigValue) values ('OrderDatabaseDriver', 'FreeTDS');
insert into Config (Description, ConfigValue) values ('SQLServerBrowseAddress', '255.255.255.255');
