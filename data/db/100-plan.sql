-- Plans and their reminders, kept by the calendar window and the resident plan list.
-- RemindTime holds "yyyy-MM-dd HH:mm:ss" so that ordering by it orders by time; the id
-- the list keeps for each row is SQLite's rowid. Shipped empty.
create table Plan (
  PlanInfo text,
  RemindTime datetime,
  Status text
);
