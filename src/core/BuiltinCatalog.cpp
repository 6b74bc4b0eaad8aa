/*
 * Supplies the built-in function names as one shared list, which a cold start copies into
 * BuildInCatalog and catalog 3 then shows entry for entry.
 */
#include "core/BuiltinCatalog.h"

namespace BuiltinCatalog {

const QStringList& names() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order is not that of character codes ("%" follows "PACK"), so sorting the list
    // would reorder catalog 3.
    static const QStringList list = {
        "+",     "-",     "*",      "/",    "1/X",  "10^X",  "ABS",  "ACOS",  "ADV",  "AOFF",
        "AON",   "ARCL",  "ASHF",   "ASIN", "ASN",  "ASTO",  "ATAN", "AVIEW", "BEEP", "BST",
        "CAT",   "CF",    "CHS",    "CLA",  "CLD",  "CLP",   "CLRG", "CL∑",   "CLST", "CLX",
        "COPY",  "COS",   "D-R",    "DEC",  "DEG",  "DEL",   "DSE",  "END",   "ENG",  "ENTER^",
        "E^X",   "E^X-1", "FACT",   "FC?",  "FC?C", "FIX",   "FRC",  "FS?",   "FS?C", "GRAD",
        "GTO",   "HMS",   "HMS+",   "HMS-", "HR",   "INT",   "ISG",  "LASTX", "LBL",  "LN",
        "LN1+X", "LOG",   "MEAN",   "MOD",  "OCT",  "OFF",   "ON",   "P-R",   "PACK", "%",
        "%CH",   "PI",    "PROMPT", "PSE",  "R^",   "R-D",   "R-P",  "RAD",   "RCL",  "RDN",
        "RND",   "RTN",   "SCI",    "SDEV", "SF",   "∑+",    "∑-",   "∑REG",  "SIGN", "SIN",
        "SIZE",  "SQRT",  "SST",    "ST+",  "ST-",  "ST*",   "ST/",  "STO",   "STOP", "TAN",
        "TONE",  "VIEW",  "X=0?",   "X≠0?", "X<0?", "X<=0?", "X>0?", "X=Y?",  "X≠Y?", "X<Y?",
        "X<=Y?", "X>Y?",  "X<>",    "X<>Y", "XEQ",  "X^2",   "Y^X",
    };
    return list;
}

}  // namespace BuiltinCatalog
