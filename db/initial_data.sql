SET NAMES utf8mb4;
INSERT INTO administration (majorversion) VALUES ('1.0.0.0');
