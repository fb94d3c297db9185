SET NAMES utf8mb4;

-- Mendora initial data: what a new service centre needs on its first day.
-- Loaded right after schema.sql into the same empty database.
--
-- Ids are explicit so that parent links are exact; AUTO_INCREMENT carries on past the largest
-- id, so rows the centre adds later never collide with these.
--
-- Left empty on purpose: the IMEI prefix tables (mobilecategorys, mobilenames, mobileimeiparts),
-- because a prefix is never guessed; workers, because the program creates the administrator on
-- first start; orders, clients and stock.

-- ---------------------------------------------------------------------------------------------
-- Device catalogue: type (idparent = 0) -> brand -> model.
-- "Телефон" is id 1, the first type: most orders are phones.
-- Model names leave the brand out, since the brand is the model's parent row.
-- Brand ids: 10-49 phones, 50-59 tablets, 60-69 watches, 70-79 laptops, 80-89 headphones,
-- 90-94 e-books, 95-99 modems; models from 100 on.
-- ---------------------------------------------------------------------------------------------

INSERT INTO devicename (id, idparent, name) VALUES
(1, 0, 'Телефон'),
(2, 0, 'Планшет'),
(3, 0, 'Смарт-годинник'),
(4, 0, 'Ноутбук'),
(5, 0, 'Навушники'),
(6, 0, 'Електронна книга'),
(7, 0, 'Модем / роутер');

-- Телефон
INSERT INTO devicename (id, idparent, name) VALUES
(10, 1, 'Apple'),
(11, 1, 'Samsung'),
(12, 1, 'Xiaomi'),
(13, 1, 'Huawei'),
(14, 1, 'Honor'),
(15, 1, 'Motorola'),
(16, 1, 'Nokia'),
(17, 1, 'Sony'),
(18, 1, 'Sony Ericsson'),
(19, 1, 'LG'),
(20, 1, 'Lenovo'),
(21, 1, 'OPPO'),
(22, 1, 'Realme'),
(23, 1, 'OnePlus'),
(24, 1, 'Google'),
(25, 1, 'Vivo'),
(26, 1, 'ZTE'),
(27, 1, 'Meizu'),
(28, 1, 'Asus'),
(29, 1, 'Tecno'),
(30, 1, 'Infinix'),
(31, 1, 'Nothing'),
(32, 1, 'Blackview'),
(33, 1, 'Doogee'),
(34, 1, 'Ulefone'),
(35, 1, 'Alcatel'),
(36, 1, 'Sigma mobile'),
(37, 1, 'Nomi'),
(38, 1, 'Ergo'),
(39, 1, 'Prestigio'),
(40, 1, 'Siemens'),
(41, 1, 'Fly'),
(42, 1, 'BlackBerry'),
(43, 1, 'HTC');

INSERT INTO devicename (id, idparent, name) VALUES
(100, 10, 'iPhone 5'),
(101, 10, 'iPhone 5c'),
(102, 10, 'iPhone 5s'),
(103, 10, 'iPhone SE'),
(104, 10, 'iPhone 6'),
(105, 10, 'iPhone 6 Plus'),
(106, 10, 'iPhone 6s'),
(107, 10, 'iPhone 6s Plus'),
(108, 10, 'iPhone 7'),
(109, 10, 'iPhone 7 Plus'),
(110, 10, 'iPhone 8'),
(111, 10, 'iPhone 8 Plus'),
(112, 10, 'iPhone X'),
(113, 10, 'iPhone XR'),
(114, 10, 'iPhone XS'),
(115, 10, 'iPhone XS Max'),
(116, 10, 'iPhone 11'),
(117, 10, 'iPhone 11 Pro'),
(118, 10, 'iPhone 11 Pro Max'),
(119, 10, 'iPhone SE (2020)'),
(120, 10, 'iPhone 12 mini'),
(121, 10, 'iPhone 12'),
(122, 10, 'iPhone 12 Pro'),
(123, 10, 'iPhone 12 Pro Max'),
(124, 10, 'iPhone 13 mini'),
(125, 10, 'iPhone 13'),
(126, 10, 'iPhone 13 Pro'),
(127, 10, 'iPhone 13 Pro Max'),
(128, 10, 'iPhone SE (2022)'),
(129, 10, 'iPhone 14'),
(130, 10, 'iPhone 14 Plus'),
(131, 10, 'iPhone 14 Pro'),
(132, 10, 'iPhone 14 Pro Max'),
(133, 10, 'iPhone 15'),
(134, 10, 'iPhone 15 Plus'),
(135, 10, 'iPhone 15 Pro'),
(136, 10, 'iPhone 15 Pro Max'),
(137, 10, 'iPhone 16'),
(138, 10, 'iPhone 16 Plus'),
(139, 10, 'iPhone 16 Pro'),
(140, 10, 'iPhone 16 Pro Max'),
(141, 10, 'iPhone 16e');

INSERT INTO devicename (id, idparent, name) VALUES
(142, 11, 'Galaxy A01'),
(143, 11, 'Galaxy A02s'),
(144, 11, 'Galaxy A03'),
(145, 11, 'Galaxy A04'),
(146, 11, 'Galaxy A05s'),
(147, 11, 'Galaxy A10'),
(148, 11, 'Galaxy A11'),
(149, 11, 'Galaxy A12'),
(150, 11, 'Galaxy A13'),
(151, 11, 'Galaxy A14'),
(152, 11, 'Galaxy A15'),
(153, 11, 'Galaxy A16'),
(154, 11, 'Galaxy A20'),
(155, 11, 'Galaxy A20s'),
(156, 11, 'Galaxy A21s'),
(157, 11, 'Galaxy A22'),
(158, 11, 'Galaxy A23'),
(159, 11, 'Galaxy A24'),
(160, 11, 'Galaxy A25'),
(161, 11, 'Galaxy A30'),
(162, 11, 'Galaxy A31'),
(163, 11, 'Galaxy A32'),
(164, 11, 'Galaxy A33'),
(165, 11, 'Galaxy A34'),
(166, 11, 'Galaxy A35'),
(167, 11, 'Galaxy A50'),
(168, 11, 'Galaxy A51'),
(169, 11, 'Galaxy A52'),
(170, 11, 'Galaxy A52s'),
(171, 11, 'Galaxy A53'),
(172, 11, 'Galaxy A54'),
(173, 11, 'Galaxy A55'),
(174, 11, 'Galaxy A70'),
(175, 11, 'Galaxy A71'),
(176, 11, 'Galaxy A72'),
(177, 11, 'Galaxy A5 (2017)'),
(178, 11, 'Galaxy A6 (2018)'),
(179, 11, 'Galaxy A7 (2018)'),
(180, 11, 'Galaxy J3 (2016)'),
(181, 11, 'Galaxy J5 (2016)'),
(182, 11, 'Galaxy J5 (2017)'),
(183, 11, 'Galaxy J7 (2017)'),
(184, 11, 'Galaxy J4+'),
(185, 11, 'Galaxy J6+'),
(186, 11, 'Galaxy M12'),
(187, 11, 'Galaxy M21'),
(188, 11, 'Galaxy M31'),
(189, 11, 'Galaxy M52'),
(190, 11, 'Galaxy S6'),
(191, 11, 'Galaxy S6 edge'),
(192, 11, 'Galaxy S7'),
(193, 11, 'Galaxy S7 edge'),
(194, 11, 'Galaxy S8'),
(195, 11, 'Galaxy S8+'),
(196, 11, 'Galaxy S9'),
(197, 11, 'Galaxy S9+'),
(198, 11, 'Galaxy S10e'),
(199, 11, 'Galaxy S10'),
(200, 11, 'Galaxy S10+'),
(201, 11, 'Galaxy S20'),
(202, 11, 'Galaxy S20 Ultra'),
(203, 11, 'Galaxy S20 FE'),
(204, 11, 'Galaxy S21'),
(205, 11, 'Galaxy S21 Ultra'),
(206, 11, 'Galaxy S21 FE'),
(207, 11, 'Galaxy S22'),
(208, 11, 'Galaxy S22 Ultra'),
(209, 11, 'Galaxy S23'),
(210, 11, 'Galaxy S23 Ultra'),
(211, 11, 'Galaxy S23 FE'),
(212, 11, 'Galaxy S24'),
(213, 11, 'Galaxy S24 Ultra'),
(214, 11, 'Galaxy S24 FE'),
(215, 11, 'Galaxy S25'),
(216, 11, 'Galaxy S25 Ultra'),
(217, 11, 'Galaxy Note 8'),
(218, 11, 'Galaxy Note 9'),
(219, 11, 'Galaxy Note 10'),
(220, 11, 'Galaxy Note 10+'),
(221, 11, 'Galaxy Note 20 Ultra'),
(222, 11, 'Galaxy Z Flip3'),
(223, 11, 'Galaxy Z Flip4'),
(224, 11, 'Galaxy Z Flip5'),
(225, 11, 'Galaxy Z Fold3'),
(226, 11, 'Galaxy Z Fold4'),
(227, 11, 'Galaxy Z Fold5'),
(228, 11, 'Galaxy XCover 5');

INSERT INTO devicename (id, idparent, name) VALUES
(229, 12, 'Redmi 7'),
(230, 12, 'Redmi 7A'),
(231, 12, 'Redmi 8'),
(232, 12, 'Redmi 8A'),
(233, 12, 'Redmi 9'),
(234, 12, 'Redmi 9A'),
(235, 12, 'Redmi 9C'),
(236, 12, 'Redmi 10'),
(237, 12, 'Redmi 10C'),
(238, 12, 'Redmi 12'),
(239, 12, 'Redmi 12C'),
(240, 12, 'Redmi 13C'),
(241, 12, 'Redmi A1'),
(242, 12, 'Redmi A3'),
(243, 12, 'Redmi Note 5'),
(244, 12, 'Redmi Note 7'),
(245, 12, 'Redmi Note 8'),
(246, 12, 'Redmi Note 8 Pro'),
(247, 12, 'Redmi Note 8T'),
(248, 12, 'Redmi Note 9'),
(249, 12, 'Redmi Note 9S'),
(250, 12, 'Redmi Note 9 Pro'),
(251, 12, 'Redmi Note 10'),
(252, 12, 'Redmi Note 10S'),
(253, 12, 'Redmi Note 10 Pro'),
(254, 12, 'Redmi Note 11'),
(255, 12, 'Redmi Note 11S'),
(256, 12, 'Redmi Note 11 Pro'),
(257, 12, 'Redmi Note 12'),
(258, 12, 'Redmi Note 12 Pro'),
(259, 12, 'Redmi Note 13'),
(260, 12, 'Redmi Note 13 Pro'),
(261, 12, 'Redmi Note 14'),
(262, 12, 'Mi A2'),
(263, 12, 'Mi A3'),
(264, 12, 'Mi 8 Lite'),
(265, 12, 'Mi 9'),
(266, 12, 'Mi 9T'),
(267, 12, 'Mi Note 10'),
(268, 12, 'Mi 10T'),
(269, 12, 'Mi 11 Lite'),
(270, 12, '11T'),
(271, 12, '12'),
(272, 12, '12T'),
(273, 12, '13T'),
(274, 12, '14'),
(275, 12, '14T'),
(276, 12, 'POCO X3 NFC'),
(277, 12, 'POCO X3 Pro'),
(278, 12, 'POCO X4 Pro'),
(279, 12, 'POCO X5'),
(280, 12, 'POCO X5 Pro'),
(281, 12, 'POCO X6 Pro'),
(282, 12, 'POCO F3'),
(283, 12, 'POCO F5'),
(284, 12, 'POCO M3'),
(285, 12, 'POCO M4 Pro'),
(286, 12, 'POCO M5'),
(287, 12, 'POCO C40');

INSERT INTO devicename (id, idparent, name) VALUES
(288, 13, 'P8 Lite'),
(289, 13, 'P9 Lite'),
(290, 13, 'P10 Lite'),
(291, 13, 'P20 Lite'),
(292, 13, 'P20 Pro'),
(293, 13, 'P30 Lite'),
(294, 13, 'P30'),
(295, 13, 'P30 Pro'),
(296, 13, 'P40 Lite'),
(297, 13, 'P smart'),
(298, 13, 'P smart 2019'),
(299, 13, 'P smart 2021'),
(300, 13, 'P smart Z'),
(301, 13, 'Mate 10 Lite'),
(302, 13, 'Mate 20 Lite'),
(303, 13, 'Mate 20 Pro'),
(304, 13, 'nova 5T'),
(305, 13, 'Y5 2019'),
(306, 13, 'Y6 2019'),
(307, 13, 'Y6p');

INSERT INTO devicename (id, idparent, name) VALUES
(308, 14, '7A'),
(309, 14, '8X'),
(310, 14, '9X'),
(311, 14, '9 Lite'),
(312, 14, '10 Lite'),
(313, 14, '10i'),
(314, 14, '20'),
(315, 14, '50'),
(316, 14, '70'),
(317, 14, '90'),
(318, 14, '200'),
(319, 14, 'X6'),
(320, 14, 'X7a'),
(321, 14, 'X8'),
(322, 14, 'X8a'),
(323, 14, 'Magic5 Lite');

INSERT INTO devicename (id, idparent, name) VALUES
(324, 15, 'Moto G5'),
(325, 15, 'Moto G6'),
(326, 15, 'Moto G7'),
(327, 15, 'Moto G8'),
(328, 15, 'Moto G9 Play'),
(329, 15, 'Moto G20'),
(330, 15, 'Moto G31'),
(331, 15, 'Moto G54'),
(332, 15, 'Moto G84'),
(333, 15, 'Moto E7'),
(334, 15, 'Moto E13'),
(335, 15, 'Moto E20'),
(336, 15, 'Edge 20'),
(337, 15, 'Edge 30'),
(338, 15, 'Edge 40'),
(339, 15, 'Razr 40'),
(340, 15, 'RAZR V3');

INSERT INTO devicename (id, idparent, name) VALUES
(341, 16, '105'),
(342, 16, '106'),
(343, 16, '110'),
(344, 16, '130'),
(345, 16, '150'),
(346, 16, '215 4G'),
(347, 16, '225 4G'),
(348, 16, '1100'),
(349, 16, '3310'),
(350, 16, '3310 (2017)'),
(351, 16, '6300'),
(352, 16, '6300 4G'),
(353, 16, '8110 4G'),
(354, 16, '2720 Flip'),
(355, 16, '5800 XpressMusic'),
(356, 16, 'N95'),
(357, 16, 'E52'),
(358, 16, 'Lumia 920'),
(359, 16, '1.4'),
(360, 16, '3.4'),
(361, 16, '6.1'),
(362, 16, '7.2'),
(363, 16, 'G10'),
(364, 16, 'G21'),
(365, 16, 'G22'),
(366, 16, 'C21 Plus'),
(367, 16, 'C32');

INSERT INTO devicename (id, idparent, name) VALUES
(368, 17, 'Xperia Z5'),
(369, 17, 'Xperia XA1'),
(370, 17, 'Xperia XZ1'),
(371, 17, 'Xperia XZ2'),
(372, 17, 'Xperia 10'),
(373, 17, 'Xperia 10 II'),
(374, 17, 'Xperia 10 III'),
(375, 17, 'Xperia 10 IV'),
(376, 17, 'Xperia 10 V'),
(377, 17, 'Xperia 1 II'),
(378, 17, 'Xperia 5 II'),
(379, 17, 'Xperia 1 V');

INSERT INTO devicename (id, idparent, name) VALUES
(380, 18, 'K750i'),
(381, 18, 'K800i'),
(382, 18, 'W810i'),
(383, 18, 'W880i'),
(384, 18, 'W995'),
(385, 18, 'C902'),
(386, 18, 'T610'),
(387, 18, 'Xperia X10');

INSERT INTO devicename (id, idparent, name) VALUES
(388, 19, 'G4'),
(389, 19, 'G5'),
(390, 19, 'G6'),
(391, 19, 'G7 ThinQ'),
(392, 19, 'G8 ThinQ'),
(393, 19, 'V30'),
(394, 19, 'Velvet'),
(395, 19, 'K8'),
(396, 19, 'K10'),
(397, 19, 'K40'),
(398, 19, 'K50'),
(399, 19, 'K61'),
(400, 19, 'Q6'),
(401, 19, 'Nexus 5'),
(402, 19, 'Nexus 5X'),
(403, 19, 'KP500 Cookie');

INSERT INTO devicename (id, idparent, name) VALUES
(404, 20, 'A1000'),
(405, 20, 'A2010'),
(406, 20, 'A536'),
(407, 20, 'A6000'),
(408, 20, 'A7000'),
(409, 20, 'Vibe K5'),
(410, 20, 'Vibe P1'),
(411, 20, 'P2'),
(412, 20, 'K6 Power'),
(413, 20, 'S660');

INSERT INTO devicename (id, idparent, name) VALUES
(414, 21, 'A5 2020'),
(415, 21, 'A9 2020'),
(416, 21, 'A15'),
(417, 21, 'A16'),
(418, 21, 'A17'),
(419, 21, 'A38'),
(420, 21, 'A53'),
(421, 21, 'A54'),
(422, 21, 'A74'),
(423, 21, 'A78'),
(424, 21, 'Reno4 Lite'),
(425, 21, 'Reno5 Lite'),
(426, 21, 'Reno7'),
(427, 21, 'Reno8 T'),
(428, 21, 'Reno10'),
(429, 21, 'Find X3 Lite');

INSERT INTO devicename (id, idparent, name) VALUES
(430, 22, 'C11'),
(431, 22, 'C21'),
(432, 22, 'C25'),
(433, 22, 'C33'),
(434, 22, 'C35'),
(435, 22, 'C51'),
(436, 22, 'C55'),
(437, 22, 'C67'),
(438, 22, '6'),
(439, 22, '7'),
(440, 22, '8'),
(441, 22, '8 Pro'),
(442, 22, '9 Pro'),
(443, 22, '10'),
(444, 22, '11 Pro'),
(445, 22, 'GT Master Edition');

INSERT INTO devicename (id, idparent, name) VALUES
(446, 23, '5T'),
(447, 23, '6T'),
(448, 23, '7 Pro'),
(449, 23, '7T'),
(450, 23, '8'),
(451, 23, '8 Pro'),
(452, 23, '8T'),
(453, 23, '9'),
(454, 23, '9 Pro'),
(455, 23, '10 Pro'),
(456, 23, '11'),
(457, 23, '12'),
(458, 23, 'Nord'),
(459, 23, 'Nord 2'),
(460, 23, 'Nord CE 2'),
(461, 23, 'Nord CE 3 Lite');

INSERT INTO devicename (id, idparent, name) VALUES
(462, 24, 'Pixel 3a'),
(463, 24, 'Pixel 4a'),
(464, 24, 'Pixel 5'),
(465, 24, 'Pixel 6'),
(466, 24, 'Pixel 6 Pro'),
(467, 24, 'Pixel 6a'),
(468, 24, 'Pixel 7'),
(469, 24, 'Pixel 7 Pro'),
(470, 24, 'Pixel 7a'),
(471, 24, 'Pixel 8'),
(472, 24, 'Pixel 8 Pro'),
(473, 24, 'Pixel 8a'),
(474, 24, 'Pixel 9'),
(475, 24, 'Pixel 9 Pro');

INSERT INTO devicename (id, idparent, name) VALUES
(476, 25, 'Y11'),
(477, 25, 'Y15s'),
(478, 25, 'Y17'),
(479, 25, 'Y20'),
(480, 25, 'Y21'),
(481, 25, 'Y33s'),
(482, 25, 'Y35'),
(483, 25, 'V21');

INSERT INTO devicename (id, idparent, name) VALUES
(484, 26, 'Blade A3 2020'),
(485, 26, 'Blade A5 2020'),
(486, 26, 'Blade A7 2020'),
(487, 26, 'Blade A31'),
(488, 26, 'Blade A51'),
(489, 26, 'Blade A71'),
(490, 26, 'Blade L8'),
(491, 26, 'Blade V10'),
(492, 26, 'Blade V30 Vita');

INSERT INTO devicename (id, idparent, name) VALUES
(493, 27, 'M3 Note'),
(494, 27, 'M5'),
(495, 27, 'M5 Note'),
(496, 27, 'M6 Note'),
(497, 27, 'M8c'),
(498, 27, 'Note 9'),
(499, 27, '16th'),
(500, 27, 'Pro 7');

INSERT INTO devicename (id, idparent, name) VALUES
(501, 28, 'ZenFone 5'),
(502, 28, 'ZenFone Max Pro (M1)'),
(503, 28, 'ZenFone Max Pro (M2)'),
(504, 28, 'ZenFone Live (L1)'),
(505, 28, 'Zenfone 8'),
(506, 28, 'Zenfone 9'),
(507, 28, 'ROG Phone 5'),
(508, 28, 'ROG Phone 6');

INSERT INTO devicename (id, idparent, name) VALUES
(509, 29, 'Spark 8C'),
(510, 29, 'Spark 10'),
(511, 29, 'Spark 10 Pro'),
(512, 29, 'Spark 20'),
(513, 29, 'Camon 20'),
(514, 29, 'Camon 30'),
(515, 29, 'Pova 5'),
(516, 29, 'Pop 5');

INSERT INTO devicename (id, idparent, name) VALUES
(517, 30, 'Hot 12'),
(518, 30, 'Hot 20'),
(519, 30, 'Hot 30'),
(520, 30, 'Hot 40 Pro'),
(521, 30, 'Note 12'),
(522, 30, 'Note 30'),
(523, 30, 'Smart 7'),
(524, 30, 'Smart 8');

INSERT INTO devicename (id, idparent, name) VALUES
(525, 31, 'Phone (1)'),
(526, 31, 'Phone (2)'),
(527, 31, 'Phone (2a)');

INSERT INTO devicename (id, idparent, name) VALUES
(528, 32, 'A55'),
(529, 32, 'A80 Pro'),
(530, 32, 'BV4900'),
(531, 32, 'BV5500'),
(532, 32, 'BV6600'),
(533, 32, 'BV9900');

INSERT INTO devicename (id, idparent, name) VALUES
(534, 33, 'S40'),
(535, 33, 'S88 Pro'),
(536, 33, 'S96 Pro'),
(537, 33, 'S100'),
(538, 33, 'X95'),
(539, 33, 'N40 Pro');

INSERT INTO devicename (id, idparent, name) VALUES
(540, 34, 'Armor 8'),
(541, 34, 'Armor X5'),
(542, 34, 'Armor 21'),
(543, 34, 'Note 14'),
(544, 34, 'Note 16 Pro'),
(545, 34, 'Power Armor 18T');

INSERT INTO devicename (id, idparent, name) VALUES
(546, 35, '1'),
(547, 35, '1B'),
(548, 35, '1S'),
(549, 35, '3X'),
(550, 35, '1066D'),
(551, 35, '2053D'),
(552, 35, 'One Touch Pop C5');

INSERT INTO devicename (id, idparent, name) VALUES
(553, 36, 'X-treme PQ18'),
(554, 36, 'X-treme PQ38'),
(555, 36, 'X-treme PQ53'),
(556, 36, 'X-style 31 Power'),
(557, 36, 'Comfort 50 Grand');

INSERT INTO devicename (id, idparent, name) VALUES
(558, 37, 'i184'),
(559, 37, 'i1880'),
(560, 37, 'i2402');

INSERT INTO devicename (id, idparent, name) VALUES
(561, 38, 'A503 Optima'),
(562, 38, 'B500 First'),
(563, 38, 'F186 Solace'),
(564, 38, 'F243 Swift');

INSERT INTO devicename (id, idparent, name) VALUES
(565, 39, 'Muze B3'),
(566, 39, 'Wize Q3');

INSERT INTO devicename (id, idparent, name) VALUES
(567, 40, 'A65'),
(568, 40, 'C65'),
(569, 40, 'C75'),
(570, 40, 'CX65'),
(571, 40, 'ME45'),
(572, 40, 'S65'),
(573, 40, 'SL45');

INSERT INTO devicename (id, idparent, name) VALUES
(574, 41, 'DS106'),
(575, 41, 'Ezzy Flip'),
(576, 41, 'FF180'),
(577, 41, 'IQ4404 Spark');

INSERT INTO devicename (id, idparent, name) VALUES
(578, 42, 'Bold 9900'),
(579, 42, 'Curve 8520'),
(580, 42, 'Q10'),
(581, 42, 'Z10'),
(582, 42, 'Passport'),
(583, 42, 'Priv'),
(584, 42, 'KEYone'),
(585, 42, 'Key2');

INSERT INTO devicename (id, idparent, name) VALUES
(586, 43, 'Desire 500'),
(587, 43, 'Desire 816'),
(588, 43, 'One M7'),
(589, 43, 'One M8'),
(590, 43, 'One M9'),
(591, 43, 'U11'),
(592, 43, 'U12+'),
(593, 43, 'Wildfire S');

-- Планшет
INSERT INTO devicename (id, idparent, name) VALUES
(50, 2, 'Apple'),
(51, 2, 'Samsung'),
(52, 2, 'Lenovo'),
(53, 2, 'Xiaomi'),
(54, 2, 'Huawei');

INSERT INTO devicename (id, idparent, name) VALUES
(594, 50, 'iPad Air 2'),
(595, 50, 'iPad mini 4'),
(596, 50, 'iPad (6th generation)'),
(597, 50, 'iPad (7th generation)'),
(598, 50, 'iPad (8th generation)'),
(599, 50, 'iPad (9th generation)'),
(600, 50, 'iPad (10th generation)'),
(601, 50, 'iPad Air (4th generation)'),
(602, 50, 'iPad Air (5th generation)'),
(603, 50, 'iPad mini (5th generation)'),
(604, 50, 'iPad mini (6th generation)');

INSERT INTO devicename (id, idparent, name) VALUES
(605, 51, 'Galaxy Tab A 10.1 (2019)'),
(606, 51, 'Galaxy Tab A7'),
(607, 51, 'Galaxy Tab A7 Lite'),
(608, 51, 'Galaxy Tab A8'),
(609, 51, 'Galaxy Tab A9'),
(610, 51, 'Galaxy Tab A9+'),
(611, 51, 'Galaxy Tab S6 Lite'),
(612, 51, 'Galaxy Tab S7 FE'),
(613, 51, 'Galaxy Tab S8'),
(614, 51, 'Galaxy Tab S9 FE');

INSERT INTO devicename (id, idparent, name) VALUES
(615, 52, 'Tab M7'),
(616, 52, 'Tab M8'),
(617, 52, 'Tab M10'),
(618, 52, 'Tab M10 Plus'),
(619, 52, 'Tab M11'),
(620, 52, 'Tab P11');

INSERT INTO devicename (id, idparent, name) VALUES
(621, 53, 'Pad 5'),
(622, 53, 'Pad 6'),
(623, 53, 'Redmi Pad'),
(624, 53, 'Redmi Pad SE');

INSERT INTO devicename (id, idparent, name) VALUES
(625, 54, 'MediaPad T3 10'),
(626, 54, 'MediaPad T5'),
(627, 54, 'MatePad T10s'),
(628, 54, 'MatePad 11');

-- Смарт-годинник
INSERT INTO devicename (id, idparent, name) VALUES
(60, 3, 'Apple'),
(61, 3, 'Samsung'),
(62, 3, 'Xiaomi'),
(63, 3, 'Huawei'),
(64, 3, 'Amazfit');

INSERT INTO devicename (id, idparent, name) VALUES
(629, 60, 'Watch Series 3'),
(630, 60, 'Watch Series 4'),
(631, 60, 'Watch Series 5'),
(632, 60, 'Watch SE'),
(633, 60, 'Watch Series 6'),
(634, 60, 'Watch Series 7'),
(635, 60, 'Watch Series 8'),
(636, 60, 'Watch SE (2nd generation)'),
(637, 60, 'Watch Series 9'),
(638, 60, 'Watch Ultra'),
(639, 60, 'Watch Ultra 2'),
(640, 60, 'Watch Series 10');

INSERT INTO devicename (id, idparent, name) VALUES
(641, 61, 'Galaxy Watch'),
(642, 61, 'Galaxy Watch Active2'),
(643, 61, 'Galaxy Watch3'),
(644, 61, 'Galaxy Watch4'),
(645, 61, 'Galaxy Watch4 Classic'),
(646, 61, 'Galaxy Watch5'),
(647, 61, 'Galaxy Watch5 Pro'),
(648, 61, 'Galaxy Watch6'),
(649, 61, 'Galaxy Watch6 Classic');

INSERT INTO devicename (id, idparent, name) VALUES
(650, 62, 'Mi Band 4'),
(651, 62, 'Mi Band 5'),
(652, 62, 'Mi Band 6'),
(653, 62, 'Smart Band 7'),
(654, 62, 'Smart Band 8'),
(655, 62, 'Redmi Watch 3'),
(656, 62, 'Redmi Watch 4');

INSERT INTO devicename (id, idparent, name) VALUES
(657, 63, 'Watch GT 2'),
(658, 63, 'Watch GT 3'),
(659, 63, 'Watch GT 4'),
(660, 63, 'Band 8');

INSERT INTO devicename (id, idparent, name) VALUES
(661, 64, 'Bip U'),
(662, 64, 'GTR 2'),
(663, 64, 'GTS 2 mini'),
(664, 64, 'T-Rex 2');

-- Ноутбук
INSERT INTO devicename (id, idparent, name) VALUES
(70, 4, 'Acer'),
(71, 4, 'Apple'),
(72, 4, 'Asus'),
(73, 4, 'Dell'),
(74, 4, 'HP'),
(75, 4, 'Lenovo'),
(76, 4, 'MSI');

INSERT INTO devicename (id, idparent, name) VALUES
(665, 71, 'MacBook Air (M1, 2020)'),
(666, 71, 'MacBook Air (M2, 2022)'),
(667, 71, 'MacBook Pro (13-inch, M1, 2020)'),
(668, 71, 'MacBook Pro (14-inch, 2021)');

-- Навушники
INSERT INTO devicename (id, idparent, name) VALUES
(80, 5, 'Apple'),
(81, 5, 'Samsung'),
(82, 5, 'Xiaomi'),
(83, 5, 'JBL'),
(84, 5, 'Sony');

INSERT INTO devicename (id, idparent, name) VALUES
(669, 80, 'AirPods (2nd generation)'),
(670, 80, 'AirPods (3rd generation)'),
(671, 80, 'AirPods Pro'),
(672, 80, 'AirPods Pro (2nd generation)'),
(673, 80, 'AirPods Max');

INSERT INTO devicename (id, idparent, name) VALUES
(674, 81, 'Galaxy Buds Live'),
(675, 81, 'Galaxy Buds2'),
(676, 81, 'Galaxy Buds2 Pro'),
(677, 81, 'Galaxy Buds FE');

INSERT INTO devicename (id, idparent, name) VALUES
(678, 82, 'Redmi Buds 4 Active'),
(679, 82, 'Redmi Buds 5'),
(680, 82, 'Redmi Buds 5 Pro');

INSERT INTO devicename (id, idparent, name) VALUES
(681, 83, 'Tune 510BT'),
(682, 83, 'Tune 520BT');

INSERT INTO devicename (id, idparent, name) VALUES
(683, 84, 'WH-1000XM4'),
(684, 84, 'WH-1000XM5'),
(685, 84, 'WF-1000XM4');

-- Електронна книга
INSERT INTO devicename (id, idparent, name) VALUES
(90, 6, 'PocketBook'),
(91, 6, 'Amazon'),
(92, 6, 'Onyx');

INSERT INTO devicename (id, idparent, name) VALUES
(686, 90, '616 Basic Lux 2'),
(687, 90, '618 Basic Lux 4'),
(688, 90, '628 Touch Lux 5'),
(689, 90, '632 Touch HD 3'),
(690, 90, '740 InkPad 3');

INSERT INTO devicename (id, idparent, name) VALUES
(691, 91, 'Kindle'),
(692, 91, 'Kindle Paperwhite');

-- Модем / роутер
INSERT INTO devicename (id, idparent, name) VALUES
(95, 7, 'TP-Link'),
(96, 7, 'Huawei'),
(97, 7, 'ZTE'),
(98, 7, 'Xiaomi'),
(99, 7, 'Keenetic');

INSERT INTO devicename (id, idparent, name) VALUES
(693, 95, 'Archer C6'),
(694, 95, 'Archer C64'),
(695, 95, 'TL-WR840N'),
(696, 95, 'TL-WR841N'),
(697, 95, 'M7200');

INSERT INTO devicename (id, idparent, name) VALUES
(698, 96, 'E3372h'),
(699, 96, 'E8372h'),
(700, 96, 'E5576');

INSERT INTO devicename (id, idparent, name) VALUES
(701, 97, 'MF79U'),
(702, 97, 'MF920U');

INSERT INTO devicename (id, idparent, name) VALUES
(703, 98, 'Mi Router 4A'),
(704, 98, 'Mi Router 4C');

INSERT INTO devicename (id, idparent, name) VALUES
(705, 99, 'Start'),
(706, 99, 'Giga'),
(707, 99, 'Viva');

-- ---------------------------------------------------------------------------------------------
-- Fault pick list: groups (ParentId = -1) and the complaints under them.
-- Worded the way the front desk writes a complaint into the order.
-- ---------------------------------------------------------------------------------------------

INSERT INTO faults (Id, ParentId, Name) VALUES
(1, -1, 'Живлення'),
(2, -1, 'Дисплей'),
(3, -1, 'Звук'),
(4, -1, 'Зв''язок'),
(5, -1, 'Камера'),
(6, -1, 'Корпус'),
(7, -1, 'Кнопки і роз''єми'),
(8, -1, 'Після вологи'),
(9, -1, 'Програмне забезпечення'),
(10, -1, 'Інше');

INSERT INTO faults (Id, ParentId, Name) VALUES
(100, 1, 'Не вмикається'),
(101, 1, 'Не заряджається'),
(102, 1, 'Заряджається повільно'),
(103, 1, 'Швидко розряджається'),
(104, 1, 'Розряджається у вимкненому стані'),
(105, 1, 'Вимикається сам'),
(106, 1, 'Перезавантажується сам'),
(107, 1, 'Вимикається під навантаженням'),
(108, 1, 'Здута батарея'),
(109, 1, 'Неправильно показує рівень заряду'),
(110, 1, 'Сильно гріється'),
(111, 1, 'Не працює бездротова зарядка');

INSERT INTO faults (Id, ParentId, Name) VALUES
(112, 2, 'Розбите скло'),
(113, 2, 'Розбитий дисплей'),
(114, 2, 'Немає зображення'),
(115, 2, 'Смуги на екрані'),
(116, 2, 'Плями на екрані'),
(117, 2, 'Мерехтить зображення'),
(118, 2, 'Немає підсвітки'),
(119, 2, 'Тьмяне зображення'),
(120, 2, 'Вигоріло зображення'),
(121, 2, 'Не працює сенсор'),
(122, 2, 'Сенсор працює частково'),
(123, 2, 'Сенсор спрацьовує сам'),
(124, 2, 'Подряпини на склі'),
(125, 2, 'Відклеюється дисплей');

INSERT INTO faults (Id, ParentId, Name) VALUES
(126, 3, 'Не чути співрозмовника'),
(127, 3, 'Тихий розмовний динамік'),
(128, 3, 'Не працює гучний динамік'),
(129, 3, 'Хрипить динамік'),
(130, 3, 'Не працює мікрофон'),
(131, 3, 'Співрозмовник погано чує'),
(132, 3, 'Луна під час розмови'),
(133, 3, 'Не працює гарнітура / навушники'),
(134, 3, 'Постійно увімкнений режим навушників'),
(135, 3, 'Не працює вібровиклик');

INSERT INTO faults (Id, ParentId, Name) VALUES
(136, 4, 'Не бачить SIM-картку'),
(137, 4, 'Немає мережі'),
(138, 4, 'Погано тримає мережу'),
(139, 4, 'Не працює мобільний інтернет'),
(140, 4, 'Не працює Wi-Fi'),
(141, 4, 'Не працює Bluetooth'),
(142, 4, 'Не працює GPS'),
(143, 4, 'Не працює NFC'),
(144, 4, 'Не визначається IMEI');

INSERT INTO faults (Id, ParentId, Name) VALUES
(145, 5, 'Не працює основна камера'),
(146, 5, 'Не працює фронтальна камера'),
(147, 5, 'Не фокусується камера'),
(148, 5, 'Розмиті знімки / плями на знімках'),
(149, 5, 'Розбите скло камери'),
(150, 5, 'Вібрує камера (стабілізація)'),
(151, 5, 'Не працює спалах / ліхтарик');

INSERT INTO faults (Id, ParentId, Name) VALUES
(152, 6, 'Тріснута задня кришка'),
(153, 6, 'Розбите заднє скло'),
(154, 6, 'Погнутий корпус'),
(155, 6, 'Подряпини / потертості корпусу'),
(156, 6, 'Зламана рамка'),
(157, 6, 'Зламані кріплення / защіпки'),
(158, 6, 'Зламаний шарнір'),
(159, 6, 'Щось деренчить усередині');

INSERT INTO faults (Id, ParentId, Name) VALUES
(160, 7, 'Не працює кнопка живлення'),
(161, 7, 'Не працюють кнопки гучності'),
(162, 7, 'Не працює кнопка «Додому»'),
(163, 7, 'Западає кнопка'),
(164, 7, 'Не працює роз''єм зарядки'),
(165, 7, 'Розхитаний роз''єм зарядки'),
(166, 7, 'Не працює роз''єм навушників'),
(167, 7, 'Не підключається до комп''ютера'),
(168, 7, 'Не читає карту пам''яті'),
(169, 7, 'Зламаний лоток SIM-картки'),
(170, 7, 'Не працює сканер відбитка пальця'),
(171, 7, 'Не працює Face ID');

INSERT INTO faults (Id, ParentId, Name) VALUES
(172, 8, 'Потрапила вода'),
(173, 8, 'Потрапила солодка рідина / кава'),
(174, 8, 'Потрапила морська вода'),
(175, 8, 'Після вологи не вмикається'),
(176, 8, 'Після вологи працює частково'),
(177, 8, 'Конденсат під склом'),
(178, 8, 'Корозія на роз''ємі');

INSERT INTO faults (Id, ParentId, Name) VALUES
(179, 9, 'Забутий пароль / графічний ключ'),
(180, 9, 'Заблоковано Google-акаунтом (FRP)'),
(181, 9, 'Заблоковано Apple ID'),
(182, 9, 'Не завантажується'),
(183, 9, 'Циклічно перезавантажується'),
(184, 9, 'Зависає на логотипі'),
(185, 9, 'Гальмує / зависає'),
(186, 9, 'Помилка під час оновлення ПЗ'),
(187, 9, 'Потрібне оновлення ПЗ'),
(188, 9, 'Віруси / нав''язлива реклама'),
(189, 9, 'Вилітають додатки'),
(190, 9, 'Переповнена пам''ять'),
(191, 9, 'Немає української мови / сервісів Google'),
(192, 9, 'Потрібно перенести або відновити дані');

INSERT INTO faults (Id, ParentId, Name) VALUES
(193, 10, 'Потрібна діагностика'),
(194, 10, 'Не працює датчик наближення'),
(195, 10, 'Не працює автоповорот екрана'),
(196, 10, 'Пошкоджено після падіння'),
(197, 10, 'Після ремонту в іншому сервісі'),
(198, 10, 'Потрібна чистка / профілактика'),
(199, 10, 'Потрібне налаштування');

-- ---------------------------------------------------------------------------------------------
-- Work pick list, same shape as the faults.
-- Unlocking works are done for the owner only, against documents for the device.
-- ---------------------------------------------------------------------------------------------

INSERT INTO works (Id, ParentId, Name) VALUES
(1, -1, 'Діагностика'),
(2, -1, 'Заміна дисплейного модуля'),
(3, -1, 'Заміна скла'),
(4, -1, 'Заміна акумулятора'),
(5, -1, 'Заміна роз''єму живлення'),
(6, -1, 'Заміна звукових компонентів'),
(7, -1, 'Заміна камери'),
(8, -1, 'Заміна кнопок і шлейфів'),
(9, -1, 'Корпус'),
(10, -1, 'Чистка після вологи'),
(11, -1, 'Прошивка'),
(12, -1, 'Розблокування'),
(13, -1, 'Пайка'),
(14, -1, 'Ремонт плати'),
(15, -1, 'Дані і налаштування'),
(16, -1, 'Інше');

INSERT INTO works (Id, ParentId, Name) VALUES
(100, 1, 'Експрес-діагностика'),
(101, 1, 'Діагностика'),
(102, 1, 'Діагностика з розбиранням'),
(103, 1, 'Діагностика після вологи'),
(104, 1, 'Перевірка акумулятора'),
(105, 1, 'Діагностика ПЗ');

INSERT INTO works (Id, ParentId, Name) VALUES
(106, 2, 'Заміна дисплейного модуля'),
(107, 2, 'Заміна дисплейного модуля з рамкою'),
(108, 2, 'Заміна дисплея (без тачскріна)'),
(109, 2, 'Заміна тачскріна'),
(110, 2, 'Переклеювання дисплейного модуля'),
(111, 2, 'Перенесення датчиків і шлейфів на новий дисплей');

INSERT INTO works (Id, ParentId, Name) VALUES
(112, 3, 'Заміна скла дисплея'),
(113, 3, 'Заміна скла камери'),
(114, 3, 'Заміна заднього скла'),
(115, 3, 'Поклейка захисного скла'),
(116, 3, 'Поклейка захисної плівки');

INSERT INTO works (Id, ParentId, Name) VALUES
(117, 4, 'Заміна акумулятора'),
(118, 4, 'Заміна вбудованого акумулятора'),
(119, 4, 'Заміна акумулятора з проклейкою корпусу'),
(120, 4, 'Перенесення контролера акумулятора'),
(121, 4, 'Калібрування акумулятора');

INSERT INTO works (Id, ParentId, Name) VALUES
(122, 5, 'Заміна роз''єму зарядки USB-C'),
(123, 5, 'Заміна роз''єму зарядки micro-USB'),
(124, 5, 'Заміна шлейфа з роз''ємом зарядки'),
(125, 5, 'Заміна плати зарядки'),
(126, 5, 'Чистка роз''єму зарядки');

INSERT INTO works (Id, ParentId, Name) VALUES
(127, 6, 'Заміна розмовного динаміка'),
(128, 6, 'Заміна гучного динаміка'),
(129, 6, 'Заміна мікрофона'),
(130, 6, 'Заміна вібромотора'),
(131, 6, 'Заміна роз''єму навушників'),
(132, 6, 'Чистка сітки динаміка');

INSERT INTO works (Id, ParentId, Name) VALUES
(133, 7, 'Заміна основної камери'),
(134, 7, 'Заміна фронтальної камери'),
(135, 7, 'Заміна спалаху');

INSERT INTO works (Id, ParentId, Name) VALUES
(136, 8, 'Заміна кнопки живлення'),
(137, 8, 'Заміна кнопок гучності'),
(138, 8, 'Заміна шлейфа кнопок'),
(139, 8, 'Заміна міжплатного шлейфа'),
(140, 8, 'Заміна сканера відбитка пальця'),
(141, 8, 'Заміна лотка SIM-картки'),
(142, 8, 'Заміна антени / антенного кабелю');

INSERT INTO works (Id, ParentId, Name) VALUES
(143, 9, 'Заміна задньої кришки'),
(144, 9, 'Заміна корпусу'),
(145, 9, 'Заміна середньої рамки'),
(146, 9, 'Вирівнювання корпусу');

INSERT INTO works (Id, ParentId, Name) VALUES
(147, 10, 'Чистка після вологи'),
(148, 10, 'Ультразвукова чистка плати'),
(149, 10, 'Обробка плати від корозії'),
(150, 10, 'Сушіння'),
(151, 10, 'Відновлення після вологи з заміною елементів');

INSERT INTO works (Id, ParentId, Name) VALUES
(152, 11, 'Прошивка'),
(153, 11, 'Оновлення ПЗ'),
(154, 11, 'Прошивка з повним очищенням'),
(155, 11, 'Відновлення після невдалого оновлення'),
(156, 11, 'Встановлення української мови / сервісів Google'),
(157, 11, 'Відновлення NVRAM / EFS з резервної копії'),
(158, 11, 'Видалення вірусів / реклами');

INSERT INTO works (Id, ParentId, Name) VALUES
(159, 12, 'Скидання пароля / графічного ключа'),
(160, 12, 'Скидання Google-акаунта (FRP)'),
(161, 12, 'Скидання до заводських налаштувань'),
(162, 12, 'Розблокування завантажувача'),
(163, 12, 'Розблокування під оператора');

INSERT INTO works (Id, ParentId, Name) VALUES
(164, 13, 'Перепаювання роз''єму зарядки'),
(165, 13, 'Відновлення доріжок'),
(166, 13, 'Пайка контактів акумулятора'),
(167, 13, 'Пайка кнопки'),
(168, 13, 'Заміна SMD-елементів'),
(169, 13, 'Відновлення шлейфа');

INSERT INTO works (Id, ParentId, Name) VALUES
(170, 14, 'Заміна контролера живлення'),
(171, 14, 'Заміна контролера зарядки'),
(172, 14, 'Заміна аудіокодека'),
(173, 14, 'Заміна мікросхеми Wi-Fi / Bluetooth'),
(174, 14, 'Заміна мікросхеми підсвітки'),
(175, 14, 'Заміна пам''яті (eMMC / UFS)'),
(176, 14, 'Реболінг процесора'),
(177, 14, 'Відновлення радіочастини'),
(178, 14, 'Ремонт після короткого замикання'),
(179, 14, 'Відновлення Face ID');

INSERT INTO works (Id, ParentId, Name) VALUES
(180, 15, 'Перенесення даних'),
(181, 15, 'Резервне копіювання даних'),
(182, 15, 'Відновлення даних'),
(183, 15, 'Налаштування пристрою'),
(184, 15, 'Встановлення програм');

INSERT INTO works (Id, ParentId, Name) VALUES
(185, 16, 'Чистка від пилу'),
(186, 16, 'Заміна термопасти'),
(187, 16, 'Розбирання / збирання'),
(188, 16, 'Терміновий ремонт');

-- ---------------------------------------------------------------------------------------------
-- Spare-part categories: top level parentid = -1; brand subfolders only where stock
-- really is kept by brand (displays, batteries).
-- ---------------------------------------------------------------------------------------------

INSERT INTO sparepartscategorys (id, parentid, name) VALUES
(1, -1, 'Дисплеї'),
(2, -1, 'Тачскріни і скло'),
(3, -1, 'Акумулятори'),
(4, -1, 'Роз''єми'),
(5, -1, 'Шлейфи'),
(6, -1, 'Плати зарядки'),
(7, -1, 'Динаміки'),
(8, -1, 'Мікрофони'),
(9, -1, 'Вібромотори'),
(10, -1, 'Камери'),
(11, -1, 'Корпуси і кришки'),
(12, -1, 'Кнопки'),
(13, -1, 'Сканери відбитка і датчики'),
(14, -1, 'Мікросхеми'),
(15, -1, 'Аксесуари'),
(16, -1, 'Витратні матеріали');

INSERT INTO sparepartscategorys (id, parentid, name) VALUES
(100, 1, 'Apple'),
(101, 1, 'Samsung'),
(102, 1, 'Xiaomi'),
(103, 1, 'Huawei / Honor'),
(104, 1, 'Motorola'),
(105, 1, 'OPPO / Realme'),
(106, 1, 'Інші бренди');

INSERT INTO sparepartscategorys (id, parentid, name) VALUES
(107, 2, 'Тачскріни'),
(108, 2, 'Скло дисплея'),
(109, 2, 'Скло камери'),
(110, 2, 'Заднє скло');

INSERT INTO sparepartscategorys (id, parentid, name) VALUES
(111, 3, 'Apple'),
(112, 3, 'Samsung'),
(113, 3, 'Xiaomi'),
(114, 3, 'Huawei / Honor'),
(115, 3, 'Інші бренди');

INSERT INTO sparepartscategorys (id, parentid, name) VALUES
(116, 4, 'Роз''єми зарядки'),
(117, 4, 'Роз''єми навушників'),
(118, 4, 'Роз''єми SIM і карт пам''яті'),
(119, 4, 'Міжплатні роз''єми');

INSERT INTO sparepartscategorys (id, parentid, name) VALUES
(120, 5, 'Шлейфи зарядки'),
(121, 5, 'Міжплатні шлейфи'),
(122, 5, 'Шлейфи кнопок');

INSERT INTO sparepartscategorys (id, parentid, name) VALUES
(123, 7, 'Розмовні'),
(124, 7, 'Гучні');

INSERT INTO sparepartscategorys (id, parentid, name) VALUES
(125, 10, 'Основні'),
(126, 10, 'Фронтальні');

INSERT INTO sparepartscategorys (id, parentid, name) VALUES
(127, 11, 'Задні кришки'),
(128, 11, 'Корпуси і рамки'),
(129, 11, 'Лотки SIM');

INSERT INTO sparepartscategorys (id, parentid, name) VALUES
(130, 14, 'Контролери живлення'),
(131, 14, 'Контролери зарядки'),
(132, 14, 'Аудіокодеки'),
(133, 14, 'Пам''ять (eMMC / UFS)'),
(134, 14, 'Радіочастина'),
(135, 14, 'Wi-Fi / Bluetooth'),
(136, 14, 'Підсвітка');

INSERT INTO sparepartscategorys (id, parentid, name) VALUES
(137, 15, 'Зарядні пристрої'),
(138, 15, 'Кабелі'),
(139, 15, 'Чохли'),
(140, 15, 'Захисне скло і плівки'),
(141, 15, 'Навушники'),
(142, 15, 'Карти пам''яті');

INSERT INTO sparepartscategorys (id, parentid, name) VALUES
(143, 16, 'Клей і скотч'),
(144, 16, 'Проклейки'),
(145, 16, 'Флюс і припій'),
(146, 16, 'Кульки для реболінгу'),
(147, 16, 'Термопаста'),
(148, 16, 'Очисні рідини');

-- ---------------------------------------------------------------------------------------------
-- Client groups. color is 0xBBGGRR (red in the low byte); NULL draws the name white.
-- Light shades only: names are drawn on the dark order grid (#1E2125).
-- ---------------------------------------------------------------------------------------------

INSERT INTO clientscategorys (id, name, color) VALUES
(1, 'Постійні клієнти', 9754255), -- #8FD694, stored 0x94D68F
(2, 'Корпоративні клієнти', 16760703), -- #7FBFFF, stored 0xFFBF7F
(3, 'Дилери', 7329010), -- #F2D46F, stored 0x6FD4F2
(4, 'Гарантійні (партнери)', 16099273), -- #C9A7F5, stored 0xF5A7C9
(5, 'Співробітники', 14082175), -- #7FE0D6, stored 0xD6E07F
(6, 'Чорний список', 8092671); -- #FF7B7B, stored 0x7B7BFF

-- Database version; the build puts the program version into this line.
INSERT INTO administration (majorversion) VALUES ('2.0.0.0');
