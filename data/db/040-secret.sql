-- Secrets the program keeps when no desktop keyring answers (the OCR secret key, the
-- order database's password): one row per service and account. The file is made
-- readable by its owner only (docs/secret-store.md).
create table Secret (
  Service text not null,
  Account text not null,
  Secret text,
  primary key (Service, Account)
);
