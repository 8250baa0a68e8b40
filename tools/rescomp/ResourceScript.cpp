// Placeholder until the resource compiler lands: an empty table.
