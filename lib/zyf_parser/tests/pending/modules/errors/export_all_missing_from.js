export * as ns 'm';
