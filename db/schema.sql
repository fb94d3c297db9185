-- Mendora database schema: the tables of a service centre database.
--
-- Loaded into an empty database (the loader creates and selects it). Every text column is
-- utf8mb4 under a Unicode collation that is case-insensitive but keeps the Cyrillic letters
-- that differ only by a diacritic apart (и/й, і/ї, е/є/ё, г/ґ), so upper(), like, ordering
-- and left(name, 1) groups behave for Ukrainian and Russian.
--
-- Links between tables are plain integer columns; the program keeps child rows itself,
-- so there are no foreign keys. Money is DECIMAL, read as floating point by the program.

SET NAMES utf8mb4 COLLATE utf8mb4_uca1400_as_ci;

CREATE TABLE maindatabase (
    id                 INT NOT NULL AUTO_INCREMENT,
    docnum             INT NULL,
    statemain          INT NULL,
    stateextended      INT NULL,
    pstate             INT NULL,
    daterec            DATE NULL,
    daterep            DATE NULL,
    datecomp           DATE NULL,
    client             VARCHAR(255) NULL,
    clntstate          INT NULL,
    contacts           VARCHAR(255) NULL,
    cardnumber         INT(11) NULL,
    devicetype         VARCHAR(100) NULL,
    devicename         VARCHAR(255) NULL,
    imei               VARCHAR(64) NULL,
    bserial            VARCHAR(64) NULL,
    kimemorycardserial VARCHAR(64) NULL,
    chserial           VARCHAR(64) NULL,
    mobilekit          INT NULL,
    idfaults           INT NULL,
    master             VARCHAR(100) NULL,
    cost3              DECIMAL(12, 2) NULL,
    acost              DECIMAL(12, 2) NULL,
    cost1              DECIMAL(12, 2) NULL,
    cost2              DECIMAL(12, 2) NULL,
    payed              DECIMAL(12, 2) NULL,
    guaranty           TINYINT(1) NULL,
    greturn            TINYINT(1) NULL,
    battery            TINYINT(1) NULL,
    bcover             TINYINT(1) NULL,
    charger            TINYINT(1) NULL,
    datelastsms        DATE NULL,
    dateterm           DATE NULL,
    timeterm           TIME NULL,
    PRIMARY KEY (id),
    UNIQUE KEY docnum (docnum),
    KEY statemain (statemain, daterec),
    KEY daterec (daterec),
    KEY imei (imei),
    KEY client (client(32)),
    KEY idfaults (idfaults)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

CREATE TABLE mobilefaults (
    id             INT NOT NULL AUTO_INCREMENT,
    idmobilerepair INT NULL,
    idjobber       INT NULL,
    datereceive    DATE NULL,
    timereceive    TIME NULL,
    statemain      INT NULL,
    stateextended  INT NULL,
    faults         TEXT NULL,
    memos          TEXT NULL,
    costaproxim    DECIMAL(12, 2) NULL,
    costconfirm    DECIMAL(12, 2) NULL,
    costworks      DECIMAL(12, 2) NULL,
    costspareparts DECIMAL(12, 2) NULL,
    costrepair     DECIMAL(12, 2) NULL,
    costpayed      DECIMAL(12, 2) NULL,
    costservice    DECIMAL(12, 2) NULL,
    dateissue      DATE NULL,
    dateterm       DATE NULL,
    timeterm       TIME NULL,
    PRIMARY KEY (id),
    KEY idmobilerepair (idmobilerepair),
    KEY dateissue (dateissue)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

CREATE TABLE mobileworks (
    id             INT NOT NULL AUTO_INCREMENT,
    idmobilefaults INT NULL,
    idjobber       INT NULL,
    jobbername     VARCHAR(100) NULL,
    daterepair     DATE NULL,
    works          TEXT NULL,
    memos          TEXT NULL,
    costworks      DECIMAL(12, 2) NULL,
    guarantytherm  INT NULL,
    PRIMARY KEY (id),
    KEY idmobilefaults (idmobilefaults),
    KEY idjobber (idjobber, daterepair),
    KEY jobberfaults (idjobber, idmobilefaults, costworks)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

CREATE TABLE mobilespareparts (
    id              INT NOT NULL AUTO_INCREMENT,
    idmobilefaults  INT NULL,
    idsparepartname INT NULL,
    idjobber        INT NULL,
    dateinstall     DATETIME NULL,
    count           INT NULL,
    cost            DECIMAL(12, 2) NULL,
    costtotal       DECIMAL(12, 2) NULL,
    PRIMARY KEY (id),
    KEY idmobilefaults (idmobilefaults),
    KEY idsparepartname (idsparepartname),
    KEY jobberinstall (idjobber, dateinstall)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

CREATE TABLE workers (
    id           INT NOT NULL AUTO_INCREMENT,
    name         VARCHAR(100) NULL,
    login        VARCHAR(100) NULL,
    hashpassword VARCHAR(32) NULL,
    rights       INT NULL,
    userrole     INT(11) NULL,
    active       TINYINT(1) NULL,
    memo         TEXT NULL,
    strongpasswordhash VARCHAR(128) NULL,
    PRIMARY KEY (id),
    KEY login (login)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

CREATE TABLE administration (
    majorversion VARCHAR(32) NULL
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

CREATE TABLE clientscategorys (
    id    INT NOT NULL AUTO_INCREMENT,
    name  VARCHAR(100) NULL,
    color INT NULL,
    PRIMARY KEY (id)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

CREATE TABLE clientsnames (
    id         INT NOT NULL AUTO_INCREMENT,
    parentid   INT NULL,
    cardnumber INT(11) NULL,
    name       VARCHAR(255) NULL,
    fullname   VARCHAR(255) NULL,
    contacts   VARCHAR(255) NULL,
    PRIMARY KEY (id),
    KEY parentid (parentid, name),
    KEY cardnumber (cardnumber)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

CREATE TABLE devicename (
    id       INT NOT NULL AUTO_INCREMENT,
    idparent INT NULL,
    name     VARCHAR(100) NULL,
    PRIMARY KEY (id),
    KEY idparent (idparent, name),
    KEY name (name)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

CREATE TABLE mobilecategorys (
    Id   INT NOT NULL AUTO_INCREMENT,
    Name VARCHAR(100) NULL,
    PRIMARY KEY (Id)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

CREATE TABLE mobilenames (
    id        INT NOT NULL AUTO_INCREMENT,
    pid       INT NULL,
    name      VARCHAR(100) NULL,
    groupname VARCHAR(100) NULL,
    grouphash VARCHAR(64) NULL,
    PRIMARY KEY (id),
    KEY pid (pid)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

CREATE TABLE mobileimeiparts (
    imeipart VARCHAR(16) NULL,
    pid      INT NULL,
    KEY imeipart (imeipart),
    KEY pid (pid)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

CREATE TABLE faults (
    Id       INT NOT NULL AUTO_INCREMENT,
    ParentId INT NULL,
    Name     VARCHAR(255) NULL,
    PRIMARY KEY (Id),
    KEY ParentId (ParentId, Name)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

CREATE TABLE works (
    Id       INT NOT NULL AUTO_INCREMENT,
    ParentId INT NULL,
    Name     VARCHAR(255) NULL,
    PRIMARY KEY (Id),
    KEY ParentId (ParentId, Name)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

CREATE TABLE sparepartscategorys (
    id       INT NOT NULL AUTO_INCREMENT,
    parentid INT NULL,
    name     VARCHAR(255) NULL,
    PRIMARY KEY (id),
    KEY parentid (parentid, name)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

CREATE TABLE sparepartsnames (
    id   INT NOT NULL AUTO_INCREMENT,
    name VARCHAR(255) NULL,
    PRIMARY KEY (id),
    KEY name (name)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

CREATE TABLE storespareparts (
    id              INT NOT NULL AUTO_INCREMENT,
    idsparepartname INT NULL,
    costrepair      DECIMAL(12, 2) NULL,
    count           INT NULL,
    PRIMARY KEY (id),
    KEY idsparepartname (idsparepartname)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

-- The stock movement journal: every receive, fit, return and write-off of a spare part, with
-- when, who, which line and name, the change of the quantity on hand (positive into stock,
-- negative out of it), the unit price and the cycle and order it went to or came from.
-- Older desks do not know it and leave it alone.
CREATE TABLE stockmovements (
    id                INT NOT NULL AUTO_INCREMENT,
    datemove          DATETIME NULL,
    kind              INT NULL,
    idjobber          INT NULL,
    idstorespareparts INT NULL,
    idsparepartname   INT NULL,
    count             INT NULL,
    cost              DECIMAL(12, 2) NULL,
    idmobilefaults    INT NULL,
    idmobilerepair    INT NULL,
    PRIMARY KEY (id),
    KEY idsparepartname (idsparepartname, datemove),
    KEY idmobilerepair (idmobilerepair)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

-- The messages sent to clients by SMS: for which order, when, to which number, the text,
-- whether the operator's portal confirmed it (1) or why not, the balance after sending and
-- who sent it. Older desks do not know it and leave it alone.
CREATE TABLE smslog (
    id             INT NOT NULL AUTO_INCREMENT,
    idmaindatabase INT NULL,
    datesent       DATETIME NULL,
    phone          VARCHAR(255) NULL,
    message        TEXT NULL,
    result         INT NULL,
    failure        VARCHAR(255) NULL,
    balanceafter   DECIMAL(12, 2) NULL,
    idjobber       INT NULL,
    PRIMARY KEY (id),
    KEY idmaindatabase (idmaindatabase, datesent)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_uca1400_as_ci;

-- One row per committed command of the program: a desk whose connection broke during the
-- commit looks its token up after reconnecting to learn whether the command was done.
CREATE TABLE commandtokens (
    token    CHAR(32) NOT NULL,
    datedone DATETIME NULL,
    PRIMARY KEY (token)
) ENGINE = InnoDB DEFAULT CHARSET = ascii;
