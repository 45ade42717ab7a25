-- The global hot keys: ids 0 to 24. CTRL/ALT/SHIFT are 1 when the modifier is part of
-- the combination; HOTKEY is the Windows virtual-key code of the main key.
create table HotKey (
  HotKeyID integer primary key,
  CTRL integer not null default 0,
  ALT integer not null default 0,
  SHIFT integer not null default 0,
  HOTKEY integer not null default 0,
  Description text,
  InUse integer not null default 1
);
insert into HotKey values (0, 1, 1, 0, 81, '显示/隐藏主窗口和工具窗口', 1);
insert into HotKey values (1, 1, 1, 0, 88, '关闭所有工具窗口', 1);
insert into HotKey values (2, 1, 1, 0, 86, 'CorelDRAW版本选择', 1);
insert into HotKey values (3, 1, 1, 1, 87, '退出程序', 1);
insert into HotKey values (4, 1, 1, 0, 67, '文字转曲', 1);
insert into HotKey values (5, 1, 1, 0, 80, 'PS交互', 1);
insert into HotKey values (6, 1, 1, 0, 79, '预览输出', 1);
insert into HotKey values (7, 1, 1, 0, 68, '下单输出', 1);
insert into HotKey values (8, 1, 1, 0, 84, '文本处理', 1);
insert into HotKey values (9, 1, 1, 0, 70, '字体管理', 1);
insert into HotKey values (10, 1, 1, 0, 66, '翻译OCR', 1);
insert into HotKey values (11, 1, 1, 0, 82, '颜色替换', 1);
insert into HotKey values (12, 1, 1, 0, 83, '增强选择', 1);
insert into HotKey values (13, 1, 1, 0, 77, '批量操作', 1);
insert into HotKey values (14, 1, 1, 0, 75, '颜色管理', 1);
insert into HotKey values (15, 1, 1, 0, 76, '日历计划', 1);
insert into HotKey values (16, 1, 1, 0, 65, '智能居中', 1);
insert into HotKey values (17, 1, 1, 0, 74, '边界轮廓', 1);
insert into HotKey values (18, 1, 1, 0, 69, '表格处理', 1);
insert into HotKey values (19, 1, 1, 0, 78, '超级排序', 1);
insert into HotKey values (20, 1, 1, 0, 85, '网址收藏', 1);
insert into HotKey values (21, 1, 1, 0, 90, '批量排版', 1);
insert into HotKey values (22, 1, 1, 0, 49, '相交群组', 1);
insert into HotKey values (23, 1, 1, 0, 50, '框选群组', 1);
insert into HotKey values (24, 1, 1, 0, 71, '智能群组', 1);
