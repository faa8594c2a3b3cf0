-- The tables of a Kelpo Book. A Book is an SQLite file holding exactly these
-- tables and columns; the build turns this script into the empty template Book
-- TEMP.TDB, and every new Book starts as a copy of it.
--
-- Column types: text is TEXT, numbers with a fraction are REAL, whole numbers
-- INTEGER, Yes/No columns BOOLEAN (0 or 1), long text TEXT, pictures BLOB,
-- dates DATE (stored as text YYYY-MM-DD) and times TIME (text HH:MM). ID
-- counters are never reused.

CREATE TABLE Version (
    Ver   TEXT,
    Title TEXT
);

CREATE TABLE Records (
    ID           INTEGER PRIMARY KEY AUTOINCREMENT,
    Name         TEXT,
    Area         TEXT NOT NULL,
    Category     TEXT,
    SubCat       TEXT,
    SiteType     TEXT,
    TD1          REAL,
    TD2          REAL,
    GRI          TEXT,
    TDCalc       BOOLEAN,
    LAT          TEXT,
    LON          TEXT,
    Calc         BOOLEAN,
    Depth        REAL,
    DepthType    TEXT,
    Distance     REAL,
    DistanceType TEXT,
    "From"       TEXT,
    Description  TEXT,
    Chart        TEXT,
    Source       TEXT,
    Notes        TEXT,
    Fresh        BOOLEAN,
    Verified     BOOLEAN,
    Center       BOOLEAN,
    NeedData     INTEGER,
    Flex1        REAL,
    Sym1         INTEGER,
    Sym2         INTEGER,
    Symbol1      BLOB,
    Symbol2      BLOB,
    Page         BLOB,
    L1           TEXT,
    L2           TEXT
);

-- Regions: one notebook tab each.
CREATE TABLE Area (
    Area TEXT
);

-- Areas within Regions; an Area name belongs to one Region only.
CREATE TABLE Categories (
    Category TEXT COLLATE NOCASE UNIQUE,
    Area     TEXT
);

-- Ratings.
CREATE TABLE SubCat (
    SubCat TEXT
);

CREATE TABLE SiteTypes (
    SiteType TEXT
);

-- Units of measure for depth and distance.
CREATE TABLE UOM (
    UOM TEXT
);

CREATE TABLE Source (
    Source TEXT,
    Phone  TEXT,
    Notes  TEXT
);

CREATE TABLE Catch (
    Catch   TEXT,
    Picture BLOB
);

-- Structure details: at most one row per site, ID = Records.ID.
CREATE TABLE Site (
    ID          INTEGER,
    Description TEXT,
    Cause       TEXT,
    SiteData    TEXT,
    Length      REAL,
    Tons        REAL,
    Built       DATE,
    Salvaged    DATE,
    Lost        DATE,
    Research    BOOLEAN
);

-- Fish and dive log entries, many per site, SiteID = Records.ID.
CREATE TABLE Log (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    SiteID          INTEGER,
    Date            DATE,
    StartTime       TIME,
    EndTime         TIME,
    BottomTime      TIME,
    RepetitiveGroup TEXT,
    Buddy           TEXT,
    DiveMaster      TEXT,
    Qty             REAL,
    Catch           TEXT,
    Tackle          TEXT,
    Seas            TEXT,
    WaterTemp       REAL,
    AirTemp         REAL,
    Skies           TEXT,
    Visability      TEXT,
    Moon            TEXT,
    Tide            TEXT,
    WindDir         TEXT,
    WindSpeed       REAL,
    BPressure       REAL,
    BPressureDir    TEXT,
    Comment         TEXT
);

CREATE INDEX RecordsArea ON Records (Area COLLATE NOCASE);
CREATE INDEX RecordsName ON Records (Name);
CREATE INDEX SiteID ON Site (ID);
CREATE INDEX LogSiteID ON Log (SiteID);
