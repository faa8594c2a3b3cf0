-- What every new Book starts with: the version row that marks the file as a
-- Book, and the lookup lists a new user needs before adding a site.
INSERT INTO Version (Ver, Title) VALUES ('4/12/98', 'Vovud & EVE');

INSERT INTO UOM (UOM) VALUES ('Feet'), ('Fathoms'), ('Meters'), ('Nautical Miles'), ('Statute Miles'), ('Yards');

INSERT INTO SiteTypes (SiteType) VALUES ('Fish/Dive'), ('Wreck'), ('Reef'), ('Artificial Reef'), ('Ledge'),
    ('Rock Pile'), ('Spring');

INSERT INTO SubCat (SubCat) VALUES ('Excellent'), ('Good'), ('Fair'), ('Poor'), ('Unknown');
