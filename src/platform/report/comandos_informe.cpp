#include "platform/report/comandos_informe.h"

#include "platform/db/base_datos.h"
#include "platform/db/cerrar_recordset.h"
#include "platform/db/constantes_dao.h"

#include <utility>
#include <vector>

namespace Informes {

namespace {

std::vector<std::pair<QString, Recordset>>& Retenidos() {
    static std::vector<std::pair<QString, Recordset>> retenidos;
    return retenidos;
}

void Soltar(const QString& comando) {
    auto& r = Retenidos();
    for (auto i = r.begin(); i != r.end();) {
        if (i->first == comando) {
            CerrarAlSalir(i->second);
            i = r.erase(i);
        } else {
            ++i;
        }
    }
}

} // namespace

ComandoInforme::ComandoInforme(const QString& comando, BaseDatos& db, const QString& sql,
                               const QVariantList& parametros)
    : comando_(comando) {
    Soltar(comando_);
    rs_ = db.openRecordset(sql, parametros, TipoRecordset::Snapshot);
    Retenidos().emplace_back(comando_, rs_);
}

ComandoInforme::~ComandoInforme() {
    CerrarAlSalir(rs_);
    auto& r = Retenidos();
    std::erase_if(r, [this](const auto& par) { return par.first == comando_ && !par.second.isOpen(); });
}

void CerrarComandos() {
    auto& r = Retenidos();
    for (auto& [comando, rs] : r)
        CerrarAlSalir(rs);
    r.clear();
}

QStringList ComandosRetenidos() {
    QStringList nombres;
    for (const auto& par : Retenidos())
        nombres << par.first;
    return nombres;
}

} // namespace Informes
