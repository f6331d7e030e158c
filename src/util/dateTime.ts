// Dates are always shown the Chinese way: the desktop web view follows the
// system locale, which need not be Chinese.
const DISPLAY_LOCALE = 'zh-CN';

/** A time from the service as local date and time ("2026/3/4 13:06:07"); unreadable text stays as sent. */
export function formatDateTime(value: string | undefined): string {
  if (!value) return '';
  const time = new Date(value);
  return Number.isNaN(time.getTime()) ? value : time.toLocaleString(DISPLAY_LOCALE, { hour12: false });
}
