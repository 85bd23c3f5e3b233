#include "platform/db/mapa_nombres.h"

size_t MapaNombres::Hash(QStringView nombre) {
    size_t h = 1469598103934665603ull;
    for (const QChar c : nombre) {
        const char16_t u = c.unicode();
        h ^= u < 0x80 ? (u >= u'A' && u <= u'Z' ? u + 32 : u) : QChar::toCaseFolded(u);
        h *= 1099511628211ull;
    }
    return h;
}

void MapaNombres::asignar(const QList<QString>& nombres) {
    for (Reciente& r : recientes_)
        r = Reciente();
    nombres_.assign(nombres.begin(), nombres.end());
    size_t tamano = 8;
    while (tamano < nombres_.size() * 2)
        tamano *= 2;
    cubos_.assign(tamano, 0);
    for (size_t i = 0; i < nombres_.size(); ++i) {
        if (buscarEnCubos(nombres_[i]) >= 0)
            continue;
        size_t c = Hash(nombres_[i]) & (tamano - 1);
        while (cubos_[c])
            c = (c + 1) & (tamano - 1);
        cubos_[c] = static_cast<int>(i) + 1;
    }
}

int MapaNombres::buscar(QStringView nombre) const {
    for (const Reciente& r : recientes_) {
        if (r.datos == nombre.data() && r.longitud == nombre.size() &&
            nombre == nombres_[static_cast<size_t>(r.posicion)])
            return r.posicion;
    }
    const int i = buscarEnCubos(nombre);
    if (i >= 0 && nombre == nombres_[static_cast<size_t>(i)])
        recientes_[siguienteReciente_++ % std::size(recientes_)] = {nombre.data(), nombre.size(), i};
    return i;
}

int MapaNombres::buscarEnCubos(QStringView nombre) const {
    if (cubos_.empty())
        return -1;
    const size_t mascara = cubos_.size() - 1;
    for (size_t c = Hash(nombre) & mascara; cubos_[c]; c = (c + 1) & mascara) {
        const int i = cubos_[c] - 1;
        const QString& candidato = nombres_[static_cast<size_t>(i)];
        // The program nearly always writes the name as it is defined.
        if (nombre == candidato || nombre.compare(candidato, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
