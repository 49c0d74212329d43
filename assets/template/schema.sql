-- The clinic database: six tables, every value other than ID kept as text.
-- Text columns hold at most 255 characters; Memo columns have no limit.
-- Text compares without regard to ASCII case, as the clinic's queries expect.

CREATE TABLE "shezhi" (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    "mima" TEXT COLLATE NOCASE CHECK (length("mima") <= 255),
    "qiyename" TEXT COLLATE NOCASE CHECK (length("qiyename") <= 255),
    "yishi" TEXT COLLATE NOCASE CHECK (length("yishi") <= 255),
    "peiyao" TEXT COLLATE NOCASE CHECK (length("peiyao") <= 255),
    "morenfeibie" TEXT COLLATE NOCASE CHECK (length("morenfeibie") <= 255),
    "morenkebie" TEXT COLLATE NOCASE CHECK (length("morenkebie") <= 255),
    "font" TEXT COLLATE NOCASE CHECK (length("font") <= 255),
    "fontsize" TEXT COLLATE NOCASE CHECK (length("fontsize") <= 255),
    "chuleft" TEXT COLLATE NOCASE CHECK (length("chuleft") <= 255),
    "chutop" TEXT COLLATE NOCASE CHECK (length("chutop") <= 255),
    "bingleft" TEXT COLLATE NOCASE CHECK (length("bingleft") <= 255),
    "bingtop" TEXT COLLATE NOCASE CHECK (length("bingtop") <= 255),
    "kaleft" TEXT COLLATE NOCASE CHECK (length("kaleft") <= 255),
    "katop" TEXT COLLATE NOCASE CHECK (length("katop") <= 255)
);

CREATE TABLE "yaopin" (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    "yaoname" TEXT COLLATE NOCASE CHECK (length("yaoname") <= 255),
    "yongfa" TEXT COLLATE NOCASE CHECK (length("yongfa") <= 255),
    "danwei" TEXT COLLATE NOCASE CHECK (length("danwei") <= 255),
    "danjia" TEXT COLLATE NOCASE CHECK (length("danjia") <= 255),
    "douwei" TEXT COLLATE NOCASE CHECK (length("douwei") <= 255),
    "ping" TEXT COLLATE NOCASE CHECK (length("ping") <= 255),
    "fenlei" TEXT COLLATE NOCASE CHECK (length("fenlei") <= 255)
);

CREATE TABLE "个人组套" (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    "名称" TEXT COLLATE NOCASE CHECK (length("名称") <= 255),
    "拼音" TEXT COLLATE NOCASE CHECK (length("拼音") <= 255),
    "内容" TEXT COLLATE NOCASE,
    "类型" TEXT COLLATE NOCASE CHECK (length("类型") <= 255)
);

CREATE TABLE "门诊日志" (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    "姓名" TEXT COLLATE NOCASE CHECK (length("姓名") <= 255),
    "性别" TEXT COLLATE NOCASE CHECK (length("性别") <= 255),
    "年龄" TEXT COLLATE NOCASE CHECK (length("年龄") <= 255),
    "科别" TEXT COLLATE NOCASE CHECK (length("科别") <= 255),
    "电话" TEXT COLLATE NOCASE CHECK (length("电话") <= 255),
    "住址" TEXT COLLATE NOCASE CHECK (length("住址") <= 255),
    "主诉" TEXT COLLATE NOCASE CHECK (length("主诉") <= 255),
    "诊断" TEXT COLLATE NOCASE CHECK (length("诊断") <= 255),
    "过敏史" TEXT COLLATE NOCASE CHECK (length("过敏史") <= 255),
    "内容" TEXT COLLATE NOCASE CHECK (length("内容") <= 255),
    "就诊日期" TEXT COLLATE NOCASE CHECK (length("就诊日期") <= 255),
    "是否结算" TEXT COLLATE NOCASE CHECK (length("是否结算") <= 255),
    "总价" TEXT COLLATE NOCASE CHECK (length("总价") <= 255),
    "备注" TEXT COLLATE NOCASE CHECK (length("备注") <= 255)
);

CREATE TABLE "常用地址" (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    "地址" TEXT COLLATE NOCASE CHECK (length("地址") <= 255)
);

CREATE TABLE "诊断名称" (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    "诊断名称" TEXT COLLATE NOCASE CHECK (length("诊断名称") <= 255)
);

CREATE INDEX "ID" ON "个人组套" (ID);

-- The indexes of visits (by name, by date number, by date text) are added by the template's
-- build through the program's schema upgrade steps, which also give them to an older file at
-- open; the template carries the latest schema version.
