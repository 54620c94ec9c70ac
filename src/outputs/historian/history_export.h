// The history as files: CSV (UTF-8, a header line, ISO 8601 times, a point
// as the decimal mark) or JSON with the same fields.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "outputs/historian/history_query.h"

namespace kalmo {

enum class ExportFormat { Csv, Json };

// time,kks,value,status, all series merged in time order.
void WerteExportieren(std::ostream& aus, const std::vector<HistorieReihe>& reihen,
                      ExportFormat format);
// time,kks,state,text: state is "ein" or "aus", text the channel's own.
void FlankenExportieren(std::ostream& aus, const std::vector<HistorieFlanke>& flanken,
                        const std::vector<HistorieKanal>& kanaele, ExportFormat format);
// time,kks,event,priority,value.
void AlarmeExportieren(std::ostream& aus, const std::vector<HistorieAlarm>& alarme,
                       ExportFormat format);

// The shortest text that reads back as the same float; nan, inf, -inf.
std::string ZahlText(float wert);

}  // namespace kalmo
