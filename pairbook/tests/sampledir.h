#pragma once

#include "testing/sampledir.h"

// The sample database with the counts of the posting-pair directory.
class SampleDir : public sampledb::SampleDir {
public:
    int pairCount() { return scalar(QStringLiteral("SELECT count(*) FROM tbSFSverka")).toInt(); }
    // Rows holding the triple.
    int tripleCount(int dt, int kt, int prizn) {
        return scalar(QStringLiteral("SELECT count(*) FROM tbSFSverka WHERE idSchetSubSchetDT=%1 "
                                     "AND idSchetSubSchetKT=%2 AND Prizn=%3")
                          .arg(dt)
                          .arg(kt)
                          .arg(prizn))
            .toInt();
    }
};
