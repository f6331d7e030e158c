import { userMessage } from '../../util/failureText';

export const NOT_A_PROJECT_FILE = '文件不是有效的项目文件，请选择从 Tovani 导出的 .tovani 文件。';
export const UNREADABLE_FILE = '无法读取所选文件，请确认文件仍然存在后重新选择。';

export const creationFailed = (error: unknown) => `创建项目失败：${userMessage(error)}`;
export const exportFailed = (error: unknown) => `导出失败：${userMessage(error)}`;
export const importFailed = (reason: string) => `导入失败：${reason}`;

/** The service holds the project; only this device's copy of the change failed. */
export const keptOnlyInMemory = (done: string, error: unknown) => `${done}，但${userMessage(error)}`;
