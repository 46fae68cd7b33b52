// What a property panel sees of a class, one text line per member: fields and properties in
// declaration order, then the methods, so that a test states a class's declarations as one table.
#pragma once

#include "common/core/zPhysicalUnit.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClass.h"

#include <cstdio>
#include <string>
#include <vector>

// "<kind> <name> '<label>' <unit> [<constraint descriptions>] flags=<hex>" for fields and
// properties; "method <name> id=<hex> <return type>(<parameter type> <parameter name>, ...)" for
// methods ("void" for no result). The units the engine's declarations use are named, any other is "unit".
inline std::vector<std::string> zTestDescribeMembers(const zCMetaClass& meta) {
  const auto unitName = [](const zSPhysicalUnit* unit) -> std::string {
    if (!unit) return "-";
    if (unit == &zUnitMeter) return "meters";
    if (unit == &zUnitRadian) return "radians";
    if (unit == &zUnitSecond) return "seconds";
    return "unit";
  };
  // A method returning nothing has the null class as its result type.
  const auto typeName = [](const zCMetaType* type) -> std::string {
    if (!type) return "?";
    return type == zCNullClass::GetStaticMetaClass() ? "void" : type->GetName().GetText();
  };
  std::vector<std::string> rows;
  zCTArray<zCMetaMember*> members;
  meta.GetAllMembers(members, false);
  for (const zCMetaMember* member : members) {
    std::string row = member->GetKind() == zMETA_KIND_FIELD ? "field " : "property ";
    row += std::string(member->GetName().GetText()) + " '" + member->GetLabel().GetText() + "' " +
           unitName(member->GetUnits().storage) + " [";
    for (const zIMetaMemberHandler* handler : member->GetHandlers()) {
      zCString text;
      static_cast<const zIFieldConstraint*>(handler)->Describe(text);
      row += text.GetText();
    }
    char flags[16];
    std::snprintf(flags, sizeof flags, "%#x", unsigned(member->GetFlags()));
    rows.push_back(row + "] flags=" + flags);
  }
  for (const zCMetaMethod* method : meta.GetMethods()) {
    char id[16];
    std::snprintf(id, sizeof id, "%#x", unsigned(method->GetId()));
    std::string row = std::string("method ") + method->GetName().GetText() + " id=" + id + " " +
                      typeName(method->GetReturn().GetType()) + "(";
    for (zUInt i = 0; i < method->GetParameterCount(); ++i) {
      const zCMetaParameter* parameter = method->GetParameter(i);
      row += (i ? ", " : "") + typeName(parameter->GetType()) + " " + parameter->GetName().GetText();
    }
    rows.push_back(row + ")");
  }
  return rows;
}
