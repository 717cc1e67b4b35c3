#pragma once

#include <QMetaType>
#include <QVariant>

// How the grid and the spreadsheet writers tell numbers and nulls among fetched values.
namespace spreadsheet {

inline bool isIntegerType(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

inline bool isFloatType(int typeId) {
    return typeId == QMetaType::Double || typeId == QMetaType::Float;
}

inline bool isNumberType(int typeId) {
    return isIntegerType(typeId) || isFloatType(typeId);
}

// A database null arrives as a null QVariant of the column's type, or as no value at all.
inline bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

} // namespace spreadsheet
