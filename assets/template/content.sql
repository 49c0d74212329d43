-- Starter content of a new clinic database. No patient visits: a new clinic starts with none.
-- The pinyin initials (ping, 拼音) are filled in by the template builder.

INSERT INTO shezhi (ID, mima, qiyename, yishi, peiyao, morenfeibie, morenkebie, font, fontsize,
                    chuleft, chutop, bingleft, bingtop, kaleft, katop)
VALUES (1, '666', '康宁社区诊所', '李医生', '王药师', '自费', '内儿科', '宋体', '12',
        '10', '11', '12', '13', '14', '15');

INSERT INTO yaopin (yaoname, yongfa, danwei, danjia, douwei, ping, fenlei) VALUES
('阿莫西林胶囊 0.25g×24粒', '口服', '盒', '12.5', '', '', '西成药·抗生素'),
('0.9%氯化钠注射液 250ml', '静脉滴注', '瓶', '3.8', '', '', '西成药·输液'),
('注射费', '', '次', '2', '', '', '收费项目'),
('口服', '', '', '', '', '', '用法');

INSERT INTO 个人组套 (名称, 拼音, 内容, 类型) VALUES
('感冒处方', '', '阿莫西林胶囊 0.25g×24粒' || char(13, 10) || '   用法：口服' || char(13, 10), '个人组套');

INSERT INTO 常用地址 (地址) VALUES ('城关镇');
INSERT INTO 诊断名称 (诊断名称) VALUES ('上呼吸道感染');
