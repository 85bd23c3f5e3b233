#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// Field names to positions, compared without regard to case, looked up without allocating: a
// recordset answers rs("Importe") many times per row.
class MapaNombres {
public:
    void asignar(const QList<QString>& nombres);
    // The position of the name, -1 when absent; the first of equal names wins.
    int buscar(QStringView nombre) const;

private:
    static size_t Hash(QStringView nombre);
    int buscarEnCubos(QStringView nombre) const;
    std::vector<QString> nombres_;
    std::vector<int> cubos_; // position + 1, 0 for empty
    // The last names asked for, by where their characters lie: a loop that reads the same
    // literal names row after row finds them without hashing. A hit is checked letter by letter.
    struct Reciente {
        const QChar* datos = nullptr;
        qsizetype longitud = 0;
        int posicion = -1;
    };
    mutable Reciente recientes_[8];
    mutable unsigned siguienteReciente_ = 0;
};
