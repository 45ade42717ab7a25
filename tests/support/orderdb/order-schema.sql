-- The seven tables of the order database as the management system keeps them, with a
-- small fixture: Chinese customer names, products of every unit prefix, a product
-- without a price at a customer level.
CREATE TABLE tabDIYTable53 (ID integer PRIMARY KEY, F220 varchar(50), F221 varchar(100),
  F223 varchar(50), F224 varchar(50), F225 varchar(200), F863 varchar(50), F864 varchar(20),
  sDesc varchar(50), dUpdate2 timestamp);
CREATE TABLE tabDIYTable88 (ID integer PRIMARY KEY, F379 varchar(50), F380 varchar(20),
  F621 integer, F918 varchar(200));
CREATE TABLE tabDIYTable52 (ID integer PRIMARY KEY, F213 varchar(50), F214 varchar(50),
  F215 varchar(100), F216 varchar(100), F218 integer, F254 varchar(20), F334 varchar(20),
  F394 varchar(20), F405 varchar(10), F410 varchar(50), F417 double precision, F961 varchar(10),
  dUpdate2 timestamp);
CREATE TABLE tabDIYTable164 (ID integer PRIMARY KEY, F861 varchar(20), F862 varchar(50));
CREATE TABLE tabDIYTable95 (ID integer PRIMARY KEY, F406 varchar(20), F407 varchar(10),
  F408 varchar(20), F409 varchar(50), F416 double precision);
CREATE TABLE tabDIYTable161 (ID integer, F856 varchar(20), F855 numeric(19,4));
CREATE TABLE tabDIYTable186 (ID integer PRIMARY KEY, iOrd integer, RepID integer,
  FillDate timestamp(3), ModifyDate timestamp(3), DeptID integer, OperID integer,
  bIsFinish smallint, bLocked smallint, bCanViewWhenNoFinished smallint, OperID2 integer,
  sDesc varchar(50), dUpdate2 timestamp,
  F935 timestamp(3), F936 varchar(100), F937 bytea, F938 varchar(200), F939 varchar(100),
  F940 varchar(100), F941 numeric(18,2), F942 numeric(18,2), F943 varchar(10), F944 integer,
  F945 numeric(19,4), F946 varchar(20), F947 numeric(18,2), F948 varchar(20), F949 varchar(20),
  F950 numeric(19,4), F951 varchar(50), F952 varchar(50), F953 varchar(50), F954 varchar(50),
  F955 numeric(18,1), F956 numeric(18,1), F957 varchar(20), F958 numeric(19,4), F959 smallint);

INSERT INTO tabDIYTable53 VALUES
  (1, 'C001', '张三', 'zs', '印刷', '北京', '普通', 'L1', NULL, NULL),
  (2, 'C002', '李四广告', 'lsgg', '广告', '上海', 'VIP', 'L2', NULL, NULL),
  (3, 'C003', 'O''Brien 图文', 'ob', '图文', '广州', '普通', 'L1', NULL, NULL),
  (4, 'C004', '王五', 'ww', '印刷', NULL, '普通', 'L1', NULL, NULL);
INSERT INTO tabDIYTable88 VALUES
  (1, '名片', 'K1', 1, ''), (2, '喷绘', 'K2', 2, ''), (3, '刻字', 'K3', 3, '');
INSERT INTO tabDIYTable52 VALUES
  (1, 'A1', '名片', '名片', '90×54', 1, '盒', 'K1', '按数量', 'mm', 'Unit_SL_001', 1, 'mm', NULL),
  (2, 'B2', '喷绘', '户外喷绘', '布', 2, '平方米', 'K2', '按面积', 'm', 'Unit_MJ_001', 1, 'm', NULL),
  (3, 'P3', '喷绘', '画框', '实木', 3, '米', 'K2', '按周长', 'cm', 'Unit_ZC_001', 1, 'cm', NULL),
  (4, 'L4', '喷绘', '横幅', '长边', 4, '米', 'K2', '按长边', 'm', 'Unit_CB_001', 1.5, 'm', NULL),
  (5, 'Q5', '刻字', '刻字', '即时贴', 5, '米', 'K3', '按曲线', 'mm', 'Unit_QX_001', 3, 'm', NULL),
  (6, 'X6', '刻字', '设计', '', 6, '项', 'K3', '协商', 'mm', 'Unit_XT_001', 1, 'mm', NULL),
  (7, 'N7', '名片', 'Joe''s 卡', '特种纸', 7, '盒', 'K1', '按数量', 'mm', 'Unit_SL_002', 1, 'mm', NULL),
  (8, '12', '名片', '折页', '三折', 8, '张', 'K1', '按数量', 'mm', 'Unit_SL_003', 1, 'mm', NULL);
INSERT INTO tabDIYTable164 VALUES (1, 'L1', '普通'), (2, 'L2', 'VIP');
INSERT INTO tabDIYTable95 VALUES (1, '按数量', 'mm', '盒', 'Unit_SL_001', 1),
  (2, '按面积', 'm', '平方米', 'Unit_MJ_001', 1);
-- Product 6 (X6) has no price at level L1; product 5 (Q5) none at L2.
INSERT INTO tabDIYTable161 VALUES
  (1, 'L1', 35.5), (2, 'L1', 10), (3, 'L1', 2.25), (4, 'L1', 8), (5, 'L1', 1.2), (7, 'L1', 40),
  (8, 'L1', 0.5),
  (1, 'L2', 30), (2, 'L2', 9);
