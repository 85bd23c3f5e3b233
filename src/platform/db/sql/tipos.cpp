#include "platform/db/sql/tipos.h"

QString DefinicionIndice::textoCampos() const {
    QString texto;
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (i) texto += u';';
        texto += i < descendente.size() && descendente[i] ? u'-' : u'+';
        texto += campos[i];
    }
    return texto;
}
