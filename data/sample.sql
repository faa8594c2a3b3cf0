-- The sample Book shipped with the program: a few Regions of the south-eastern
-- United States with wrecks, reefs and fishing spots. Positions are degrees and
-- decimal minutes (ddmm.mmm) with their hemisphere letters. Loran TDs are on the
-- Southeast U.S. chain (GRI 7980) in Florida and on the Northeast U.S. chain
-- (9960) off the Carolinas, on the pair GRI names, and agree with the positions
-- to the tenth of a microsecond a receiver shows; the two sites kept by TDs
-- alone convert to spots near their Regions' other sites. Each site's map
-- symbols (Sym1, Sym2) are the numbers of the shipped pictures that fit it: 1
-- wreck, 3 reef, 10 ledge, 11 obstruction, 14 fishing spot, 17 rubble and so on
-- (tools/mksymbols.cpp); the pictures themselves are not stored, the notebook
-- shows them by number. The build runs this after the template script.

INSERT INTO Area (Area) VALUES ('Gulf - Panhandle'), ('Gulf - Southwest FL'), ('Florida Keys'), ('Atlantic - Palm Beach'),
    ('Carolinas');

INSERT INTO Categories (Category, Area) VALUES
    ('Destin', 'Gulf - Panhandle'), ('Pensacola', 'Gulf - Panhandle'), ('Panama City', 'Gulf - Panhandle'),
    ('Naples', 'Gulf - Southwest FL'), ('Sanibel', 'Gulf - Southwest FL'),
    ('Key Largo', 'Florida Keys'), ('Marathon', 'Florida Keys'), ('Key West', 'Florida Keys'),
    ('Jupiter', 'Atlantic - Palm Beach'), ('Boynton', 'Atlantic - Palm Beach'),
    ('Morehead City', 'Carolinas'), ('Cape Hatteras', 'Carolinas');

INSERT INTO Source (Source, Phone, Notes) VALUES
    ('Club survey', '555-0142', 'Positions taken by the dive club on its 1996 survey trips.'),
    ('County reef program', '555-0178', 'Published deployment list of the artificial reef program.'),
    ('Charter captain', NULL, 'Numbers shared by a local charter captain; not all checked.');

INSERT INTO Catch (Catch) VALUES ('Red Snapper'), ('Gag Grouper'), ('Amberjack'), ('King Mackerel'), ('Hogfish'),
    ('Lobster'), ('Cobia'), ('Mangrove Snapper');

INSERT INTO Records (ID, Name, Area, Category, SubCat, SiteType, TD1, TD2, GRI, TDCalc, LAT, LON, Calc, Depth,
    DepthType, Distance, DistanceType, "From", Description, Chart, Source, Notes, Fresh, Verified, Center, NeedData,
    Flex1, Sym1, Sym2, L1, L2) VALUES
(1, 'Liberty Ship Thomas Heyward', 'Gulf - Panhandle', 'Destin', 'Excellent', 'Wreck', 13709.9, 47114.5, '7980-W-Y', 0,
    '3018.270', '08629.880', 0, 98, 'Feet', 14.5, 'Nautical Miles', 'East Pass', 'Gulf of Mexico', '11391',
    'County reef program', 'Hull broken in three sections. Amberjack schools over the bow.', 0, 1, 0, 0, NULL, 1, 9,
    'N', 'W'),
(2, 'Destin Tug Pile', 'Gulf - Panhandle', 'Destin', 'Good', 'Artificial Reef', 13696.4, 47119.8, '7980-W-Y', 0,
    '3019.105', '08631.440', 0, 85, 'Feet', 12, 'Nautical Miles', 'East Pass', 'Gulf of Mexico', '11391',
    'County reef program', 'Two tugs sunk side by side in 1994.', 0, 1, 0, 0, NULL, 1, NULL, 'N', 'W'),
(3, 'Capt''n Bob''s Ledge', 'Gulf - Panhandle', 'Destin', 'Fair', 'Ledge', 13716.5, 47078.2, '7980-W-Y', 0,
    '30 12.6', '86 27.75', 0, 110, 'Feet', NULL, NULL, NULL, 'Gulf of Mexico', '11391', 'Charter captain',
    'Three-foot limestone ledge running north-south for about 200 yards. Gags in winter.', 0, 0, 0, 0, NULL, 10, NULL,
    'N', 'W'),
(4, 'USS Massachusetts', 'Gulf - Panhandle', 'Pensacola', 'Excellent', 'Wreck', 13214.7, 47108.4, '7980-W-Y', 0,
    '3017.580', '08718.700', 0, 26, 'Feet', 1.5, 'Nautical Miles', 'Pensacola Pass', 'Gulf of Mexico', '11383',
    'Club survey', 'Battleship sunk as a target in 1921; superstructure breaks the surface at low tide.', 0, 1, 1, 0,
    NULL, 1, 3, 'N', 'W'),
(5, 'Pensacola Bridge Rubble', 'Gulf - Panhandle', 'Pensacola', 'Good', 'Artificial Reef', NULL, NULL, NULL, 0,
    '3016.950', '08717.330', 0, 60, 'Feet', 2.2, 'Nautical Miles', 'Pensacola Pass', 'Gulf of Mexico', '11383',
    'County reef program', 'Old bridge spans in several piles.', 0, 1, 0, 0, NULL, 17, NULL, 'N', 'W'),
(6, 'Panama City Spur', 'Gulf - Panhandle', 'Panama City', NULL, 'Fish/Dive', 13971.6, 46939.2, '7980-W-Y', 1,
    NULL, NULL, 0, 72, 'Feet', NULL, NULL, NULL, 'Gulf of Mexico', '11389', 'Charter captain',
    'Loran numbers only; no GPS position yet.', 0, 0, 0, 1, NULL, 14, NULL, NULL, NULL),
(7, 'Naples Reef North', 'Gulf - Southwest FL', 'Naples', 'Good', 'Reef', 14103.8, 62642.4, '7980-W-Z', 0,
    '2610.250', '08151.900', 0, 38, 'Feet', 9, 'Nautical Miles', 'Gordon Pass', 'Gulf of Mexico', '11430',
    'Club survey', 'Low limestone reef with soft corals; hogfish and mangroves.', 0, 1, 0, 0, NULL, 3, NULL, 'N', 'W'),
(8, 'Naples Wreck Barge', 'Gulf - Southwest FL', 'Naples', 'Fair', 'Wreck', 14092.7, 62660.4, '7980-W-Z', 0,
    '2608.125', '08155.400', 1, 42, 'Feet', 11, 'Nautical Miles', 'Gordon Pass', 'Gulf of Mexico', '11430',
    'County reef program', 'Barge sunk 1989; position calculated from the TDs.', 0, 0, 0, 0, NULL, 1, NULL, 'N', 'W'),
(9, 'Sanibel Ledges', 'Gulf - Southwest FL', 'Sanibel', NULL, 'Ledge', 14116.8, 62660.3, '7980-W-Z', 0,
    '2620.500', '08156.250', 0, 45, 'Feet', 16, 'Nautical Miles', 'Lighthouse Beach', 'Gulf of Mexico', '11426',
    'Charter captain', 'Scattered ledges; grouper in the cooler months.', 0, 0, 0, 0, NULL, 10, 14, 'N', 'W'),
(10, 'Molasses Reef', 'Florida Keys', 'Key Largo', 'Excellent', 'Reef', 14126.5, 43238.7, '7980-W-Y', 0,
    '2500.660', '08022.380', 0, 30, 'Feet', 6, 'Nautical Miles', 'Key Largo', 'Atlantic Ocean', '11462',
    'Club survey', 'Mooring buoys on the reef; strong current on the seaward side.', 0, 1, 0, 0, NULL, 3, 6, 'N',
    'W'),
(11, 'Spiegel Grove', 'Florida Keys', 'Key Largo', 'Excellent', 'Wreck', 14137.2, 43221.7, '7980-W-Y', 0,
    '2503.970', '08018.800', 0, 130, 'Feet', 6, 'Nautical Miles', 'Key Largo', 'Atlantic Ocean', '11462',
    'Club survey', 'Landing ship dock, 510 feet long. Advanced dive; penetration needs training.', 0, 1, 1, 0, NULL, 1,
    6, 'N', 'W'),
(12, 'Sombrero Reef', 'Florida Keys', 'Marathon', 'Good', 'Reef', 14015.6, 43445.1, '7980-W-Y', 0,
    '2437.540', '08106.660', 0, 25, 'Feet', 4, 'Nautical Miles', 'Marathon', 'Atlantic Ocean', '11453', 'Club survey',
    'Lighthouse on the reef. Spur-and-groove formations.', 0, 1, 0, 0, NULL, 3, 7, 'N', 'W'),
(13, 'Cayman Salvager', 'Florida Keys', 'Key West', 'Good', 'Wreck', 13926.3, 43642.5, '7980-W-Y', 0,
    '2429.690', '08146.620', 0, 90, 'Feet', 3, 'Nautical Miles', 'Key West', 'Atlantic Ocean', '11447',
    'County reef program', 'Buoy tender sunk 1985.', 0, 1, 0, 0, NULL, 1, NULL, 'N', 'W'),
(14, 'Jupiter Ledge', 'Atlantic - Palm Beach', 'Jupiter', 'Good', 'Ledge', 14351.1, 62010.3, '7980-W-Z', 0,
    '2657.110', '08000.450', 0, 60, 'Feet', 1, 'Nautical Miles', 'Jupiter Inlet', 'Atlantic Ocean', '11466',
    'Club survey', 'Drift dive along the ledge; goliath grouper in late summer.', 0, 1, 0, 0, NULL, 10, NULL, 'N', 'W'),
(15, 'Castor Wreck', 'Atlantic - Palm Beach', 'Boynton', 'Good', 'Wreck', 14305.4, 62063.8, '7980-W-Z', 0,
    '2631.200', '08002.370', 0, 110, 'Feet', 1.2, 'Nautical Miles', 'Boynton Inlet', 'Atlantic Ocean', '11466',
    'County reef program', 'Freighter sunk 2001 as a reef.', 0, 1, 0, 0, NULL, 1, NULL, 'N', 'W'),
(16, 'Boynton Ledge', 'Atlantic - Palm Beach', 'Boynton', NULL, 'Fish/Dive', 14306.4, 62064.8, '7980-W-Z', 0,
    '2632.050', '08002.810', 0, 65, 'Feet', NULL, NULL, NULL, 'Atlantic Ocean', '11466', NULL, NULL, 0, 0, 0, 0,
    NULL, NULL, NULL, 'N', 'W'),
(17, 'U-352', 'Carolinas', 'Morehead City', 'Excellent', 'Wreck', 27114.3, 39496.5, '9960-X-Y', 0,
    '3421.930', '07646.210', 0, 115, 'Feet', 26, 'Nautical Miles', 'Beaufort Inlet', 'Atlantic Ocean', '11543',
    'Club survey', 'German submarine sunk May 1942. Sand tiger sharks most summers.', 0, 1, 0, 0, NULL, 1, 9, 'N',
    'W'),
(18, 'Papoose', 'Carolinas', 'Morehead City', 'Good', 'Wreck', 27076.3, 39434.3, '9960-X-Y', 0,
    '3408.300', '07638.760', 0, 125, 'Feet', 35, 'Nautical Miles', 'Beaufort Inlet', 'Atlantic Ocean', '11543',
    'Club survey', 'Tanker lying upside down.', 0, 1, 0, 0, NULL, 1, NULL, 'N', 'W'),
(19, 'Diamond Shoals Spot', 'Carolinas', 'Cape Hatteras', 'Fair', 'Fish/Dive', 26880.3, 40239.7, '9960-X-Y', 0,
    '35 05.4', '75 20.1', 0, 14, 'Fathoms', 8, 'Nautical Miles', 'Cape Point', 'Atlantic Ocean', '11555', NULL,
    'Cobia in spring along the shoal edge. Rough with a north wind.', 0, 0, 0, 0, NULL, 14, NULL, 'N', 'W'),
(20, 'Hatteras Unnamed Hang', 'Carolinas', NULL, NULL, 'Fish/Dive', 26831.4, 40337.3, '9960-X-Y', 0, NULL, NULL, 0,
    NULL, NULL, NULL, NULL, NULL, 'Atlantic Ocean', NULL, NULL, 'Net hang reported by a trawler.', 0, 0, 0, 1, NULL,
    11, NULL, NULL, NULL);

INSERT INTO Site (ID, Description, Cause, SiteData, Length, Tons, Built, Salvaged, Lost, Research) VALUES
    (1, 'Liberty ship, steel hull', 'Reef program', 'Three sections', 441, 7176, '1943-05-01', NULL, '1976-06-15', 0),
    (4, 'South Dakota class battleship', 'Target practice', 'Gun turrets visible', 350, 10288, '1896-06-10', NULL,
     '1921-01-22', 1),
    (11, 'Landing ship dock', 'Reef program', 'Upright on the sand', 510, 6880, '1955-11-10', NULL, '2002-05-17', 0),
    (17, 'Type VIIC submarine', 'Depth charges', 'Lists 45 degrees to starboard', 220, 769, '1940-05-07', NULL,
     '1942-05-09', 1);

INSERT INTO Log (SiteID, Date, StartTime, EndTime, BottomTime, RepetitiveGroup, Buddy, DiveMaster, Qty, Catch, Tackle,
    Seas, WaterTemp, AirTemp, Skies, Visability, Moon, Tide, WindDir, WindSpeed, BPressure, BPressureDir, Comment)
VALUES
    (1, '1997-06-14', '08:30', '09:05', '00:25', 'D', 'Mike R.', 'Sandy', 3, 'Amberjack', 'Live bait, 80 lb',
     '1-2 ft', 82, 88, 'Clear', '60 ft', 'First Quarter', 'Incoming', 'SE', 8, 30.02, 'Steady',
     'Big jacks on the bow section.'),
    (4, '1997-07-04', '10:00', '10:50', '00:45', 'C', 'Ann T.', NULL, NULL, NULL, NULL, 'Calm', 84, 91, 'Hazy',
     '25 ft', 'Full', 'Slack', 'S', 5, 29.98, 'Falling', 'Easy shore-side dive; lots of bait fish.'),
    (10, '1998-03-21', '13:15', '14:00', '00:40', 'B', 'Mike R.', 'Luis', 2, 'Lobster', 'Tickle stick', '2-3 ft', 75,
     79, 'Partly cloudy', '80 ft', 'New', 'Outgoing', 'E', 12, 30.10, 'Rising', NULL),
    (17, '1998-08-09', '07:45', '08:10', '00:20', 'F', 'Ann T.', 'Captain Joe', NULL, NULL, NULL, '3-4 ft', 77, 86,
     'Clear', '70 ft', 'Last Quarter', 'Incoming', 'SW', 15, 30.00, 'Steady',
     'Sand tigers around the conning tower.');
