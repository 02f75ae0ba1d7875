#pragma once
// The house-ad records published as static files, for a standard web server (nginx, any
// static host or CDN) in place of the local service. The service answers
// appinfo?bundle_identifier=B&os=O&lang=L by choosing among the records; the choice depends
// only on whether B, O and L are among the values the records name, so every answer there
// can be is written out ahead:
//
//   appinfo/B/O/L.json    the answer for each named value, "_any" standing for every other
//   appimage/ID.EXT       the pictures
//   health.json           the health answer
//   nginx-maps.conf       nginx maps from the request's values to those folder names
//                         ($oddword_houseads_bundle, _os, _lang; $oddword_houseads_complete
//                         is 1 when the request carries all three)
//
// Values the records name must be letters, digits, '.', '_' and '-' starting with a letter
// or digit (they become folder names); a record naming another value is reported and skipped.
#include <QString>
#include <QStringList>

class HouseAdService;

struct StaticSiteReport {
    bool ok = false;
    QString error;     // when not ok
    QStringList notes; // records skipped, and why
    int answers = 0;   // appinfo files written
    int pictures = 0;
    int removed = 0; // files of an earlier run that no record or picture holds any more
};

// Writes the site for `service`'s folder into `outDir` (created). Files of an earlier run are
// replaced, and those in appinfo/ and appimage/ that this run does not write are removed;
// anything else in `outDir` is left alone.
StaticSiteReport publishStaticSite(const HouseAdService& service, const QString& outDir);

// The folder name standing for any value the records do not name.
inline const QString kStaticSiteAnyValue = QStringLiteral("_any");
